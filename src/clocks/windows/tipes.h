#pragma once
// The Tipes read-out window `tipes` ("Tipes systeem wedvlucht gegevens
// inlezen"): reads one Tipes clock through the Tipes basketing antenna or the
// Tipes read-out adapter, lists the races it holds, and hands the race the
// user chooses to the basketing window (taak 1) or the arrivals window
// (taak 2). The basketing and arrivals windows open it with "Inlezen" and
// "Klok inlezen".

#include "clocks/tipesread.h"
#include "core/windows/qorwindow.h"
#include "platform/grid.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace qor {
class GridView;
}

namespace qor::clocks {

// Registers the window as the Tipes reading window of the basketing and
// arrivals windows.
void registreerTipesvenster();

class Tipes : public QorDialog {
    Q_OBJECT
public:
    explicit Tipes(int taak, QWidget *parent = nullptr);

    // "Start inlezen klok".
    void starten();
    // A race of the list chosen (click or Enter on row `rij`).
    void kiezen(int rij);
    // "Annuleren".
    void annuleren();

    const Grid &vluchten() const { return m_vluchten; }
    const TipesUitlezing &uitlezing() const { return m_uitlezing; }

protected:
    void reject() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bezig(bool aan);
    void status(const QString &tekst);
    void apparaatGekozen(Tipesapparaat a);
    void lijstTonen();
    [[nodiscard]] bool serienummersOpslaan();
    bool lidBekend(const QString &npolidnr);
    void lidToevoegen(const TipesNieuwLid &n);

    int m_taak;
    Grid m_vluchten;
    GridView *m_lijst = nullptr;
    QLineEdit *m_poort = nullptr;
    QRadioButton *m_antenne = nullptr;
    QRadioButton *m_adapter = nullptr;
    QRadioButton *m_benzing = nullptr;
    QRadioButton *m_poulen = nullptr;
    QRadioButton *m_geenPoulen = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_annuleren = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_voortgang = nullptr;
    TipesUitlezing m_uitlezing;
    bool m_gelezen = false;
    bool m_bezig = false;
    bool m_afbreken = false;
    QString m_bewaardecode;
};

} // namespace qor::clocks
