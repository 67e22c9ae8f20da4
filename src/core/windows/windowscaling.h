#pragma once
// Window layout scaling: every window is drawn at one design size and keeps
// its controls in proportion when the user (or a maximised start) gives it
// another size. At load the window remembers the design position, size and
// font size of each control (posities_bewaren); every resize places them again
// from those remembered values (controls_schalen), so no rounding builds up.
//
// Sizes of the design are in twips, 15 to a pixel. The controls are the
// widgets the window places itself: children of the client widget and of its
// plain frames, group boxes and tab pages, but not widgets that a Qt layout
// manages or the inner parts of Qt's composite widgets.

#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

class QWidget;

namespace qor {

// Twips per screen pixel at the standard 96 dots per inch.
inline constexpr double kTwipsPerPixel = 15.0;

// The design client size of each window, in twips.
struct DesignSize {
    const char *window;
    int width;
    int height;
};
inline constexpr DesignSize kDesignSizes[] = {
    {"frmMain", 15240, 10035},
    {"instellingen", 15270, 10355},
    {"Special", 15264, 11844},
    {"seizoen", 4680, 3192},
    {"Seizoen_kamp", 5748, 3072},
    {"paswordfrm", 4848, 3144},
    {"leden", 15270, 10355},
    {"lidinvoer", 5820, 6720},
    {"clubs", 15264, 11844},
    {"ledenbestand_kopieeren", 9285, 9480},
    {"ver_bestand_kopieeren", 9048, 5244},
    {"ledenprint", 7008, 8532},
    {"hokring", 19080, 10335},
    {"Hokringen_kopieeren", 9636, 6036},
    {"chips", 6540, 3480},
    {"tipes", 11010, 4080},
    {"leeftijdsopbouw", 5265, 7335},
    {"FContributie", 8976, 5352},
    {"contributiesom", 15264, 11844},
    {"Incasso", 6708, 6516},
    {"concour", 15600, 10335},
    {"outline", 15264, 11844},
    {"Losplaats", 15375, 10335},
    {"geodist", 7488, 7884},
    {"Neutralisatie_npo", 8448, 6696},
    {"Neutralisatie_int", 8448, 6696},
    {"profiel", 19080, 10035},
    {"poulen", 5580, 7584},
    {"Voorinput", 15240, 10335},
    {"LadysL", 10455, 7050},
    {"uitslag", 19080, 10335},
    {"kampioen", 19080, 10335},
    {"prestaties", 6540, 4116},
    {"Klassering", 15288, 11208},
    {"melden", 9192, 8076},
    {"kontrole", 5100, 4260},
    {"Kampioen_nieuw", 9732, 5220},
    {"printkamp", 6552, 8028},
    {"kamp_autm", 11088, 8712},
    {"kampioen_geteld", 9876, 7044},
    {"Prestaties_geteld", 6840, 7776},
    {"derby", 5892, 4620},
    {"ploeg", 5412, 4320},
    {"displaytotstaat", 11736, 8616},
    {"archief", 12000, 6984},
    {"FTPqor2000", 9150, 8760},
    {"udpmail", 10215, 9030},
    {"ledenmail", 8988, 7860},
    {"labels", 5712, 7884},
    {"afrekening", 15195, 8865},
    {"Meldpost", 19080, 10335},
    {"Fondclub", 9060, 8592},
    {"leestipes", 10740, 8340},
};
// The design client size of a window (twips); none for a window that does not
// scale.
std::optional<QSize> designSize(const QString &window);

// The tag that keeps a control's font size when its window scales.
inline constexpr char kExFont[] = "ex_font";
// Tags a control so (the "tag" property holds "ex_font").
void keepFontSize(QWidget *control);

class LayoutScaler : public QObject {
    Q_OBJECT
public:
    // `client` is the widget whose area the design size describes: the window
    // itself, or a main window's central widget. The scaler lives as long as
    // the client and follows its resizes once posities_bewaren has run.
    LayoutScaler(QWidget *client, QSize designTwips);

    // Remembers every control's design geometry and font size.
    void posities_bewaren();
    // Places every remembered control for the client's current size; nothing
    // while the window is minimised.
    void controls_schalen();

    bool saved() const { return m_saved; }
    int controlCount() const { return int(m_controls.size()); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Kind { Control, ComboBox, HorizontalLine, VerticalLine };
    struct Control {
        QPointer<QWidget> widget;
        Kind kind;
        float left, top, width, height, fontSize;
    };
    void collect(QWidget *parent);

    QWidget *m_client;
    QSize m_design;
    std::vector<Control> m_controls;
    bool m_saved = false;
};

} // namespace qor
