#pragma once
// The window `printkamp` ("Kampioenschappen printen"): prints the standings
// of every championship ticked in the definitions table, one after the
// other, into one text file under "\output" and, when chosen, on the
// program's printer (a printer or a PDF file). A composite championship is
// printed as the combined loft championship. The results run loads it
// without showing it and prints once (printkampAutomatisch).

#include "championships/standings.h"
#include "core/windows/qorwindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace qor {

class Grid;
class KeyedFile;

class Printkamp : public QorDialog {
    Q_OBJECT
public:
    // `vskamp` is the definitions table of organisation `org` (code) whose
    // whole name is `organisatienaam`.
    Printkamp(Grid &vskamp, const QString &org, const QString &organisatienaam, QWidget *parent = nullptr);

    // The results run prints with its own output choice: only the text
    // file when its window said "Output alleen naar TXT-bestand".
    void setUitslagAlleenTekst(bool alleenTekst);

    void Command2_Click();   // "Start printen"
    void Command3_Click();   // "Output bekijken"
    void Command5_Click();   // "Printer kiezen"
    void Command4_Click();   // "Klaar / OK"

    // The text file of the last run.
    QString uitvoerbestand() const { return m_uitvoer; }
    // The window's choices as the lists read them.
    kampioen::Printkeuze printkeuze() const;

private:
    void puntenkeuze();
    // Asks for the race code of a standing; empty when the user gave none.
    QString vluchtcodeVragen();
    // The standing of row `rij` up to race `code` (asked again for a
    // multi-year row) into `regels` (and on the printer with `printen`).
    // False when its store could not be read; `zonder` says why there is no
    // standing up to `code` (the race not counted, or races counted after
    // it: the store holds their points now).
    bool kampioenschapPrinten(int rij, bool printen, QStringList &regels, const QString &code, QString &zonder);
    // The combined standing of composite row `rij`: a document of its own,
    // named after the race of the run and the row's number.
    bool combiPrinten(int rij, bool printen, QStringList &regels, const QString &code, QString &zonder);
    void afdrukken(const kampioen::Standlijst &lijst);

    Grid &m_vskamp;
    QString m_org;
    QString m_organisatienaam;
    QString m_uitvoer;
    // The radio buttons, numbered as their "Option<n>" names.
    enum Optie {
        OptieStandaardpunten = 1, OptieZonepunten = 2, OptieVerenigingspunten = 3,   // which points
        OptieAlleenTotaal = 4, OptiePerWedvlucht = 5,                                // layout
        OptieAlleenBestand = 6, OptiePrinterEnBestand = 7,                           // output
        OptieAlleDuiven = 8, OptieJongeDuiven = 9, OptieJarigeDuiven = 10, OptieOudeDuiven = 11,   // pigeons
        Opties
    };
    QRadioButton *m_option[Opties] = {};
    QLabel *m_label2 = nullptr;
    QLineEdit *m_text1 = nullptr;
    QLineEdit *m_text2 = nullptr;
    QCheckBox *m_check1 = nullptr;
    QPushButton *m_bekijken = nullptr;
    QProgressBar *m_voortgang = nullptr;
};

// The window from the championship window's "Kampioenschap printen".
void openPrintkamp(QWidget *parent, Grid &vskamp, const QString &org, const QString &organisatienaam);
// The results run's automatic print of the ticked championships.
void printkampAutomatisch(Grid &vskamp, const QString &org, const QString &organisatienaam, bool alleenTekst);
// Makes the championship run of the results run print through it.
void registreerPrintkamp();

} // namespace qor
