#pragma once
// The member print desk `ledenprint` ("Gegevens leden printen"): the member,
// fee and e-mail lists, distance booklets and lists, and labels of a club or a
// member, run in a fixed order by "Afdrukken"; the lists, files and labels of
// a member group; the member count of every club. Every report reads the
// member table of the open member window.

#include "core/windows/qorwindow.h"
#include "platform/uitkomst.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QRadioButton;

namespace qor {
class Grid;
}

namespace qor::members {

class Ledenprint : public QorDialog {
    Q_OBJECT
public:
    Ledenprint(Grid &leden, QWidget *parent = nullptr);

    // "Afdrukken": the ticked reports for the selection in Text1.
    void afdrukken();
    // The member group chosen in List1: printed list, ".csv" file, labels.
    void groepslijstPrinten();
    void groepsbestandMaken();
    void groepslabelsPrinten();
    // "Leden tellen".
    void ledenTellen();

private:
    double bedrag(QLineEdit *vak) const;
    int groep(QString *tekst = nullptr) const;
    // "Printopdracht uitgevoerd!" with the lines of what the command wrote,
    // only when every document of the run got out; a failed one was named
    // by `uit`, and the lines are then said without it.
    void klaarMelding(uitkomst::Opdracht &opdracht);
    void uit(bool gelukt);
    // No group chosen in `List1`: nothing is written, and the user is told.
    void geenGroep();

    // The reports of "Afdrukken"; false ends the run.
    void ledenlijstPrinten(const QString &selectie);
    void boekjesPrinten(const QString &selectie);
    void afstandenlijstPrinten(const QString &selectie);
    [[nodiscard]] bool clubLabelsPrinten(const QString &selectie);
    void contributielijstPrinten(const QString &selectie);
    [[nodiscard]] bool emaillijstPrinten(const QString &selectie);

    Grid &m_leden;
    // The check boxes, radio buttons and text fields, numbered as their
    // "Check<n>", "Option<n>" and "Text<n>" names.
    enum Vink {
        VinkLedenlijst = 1, VinkBoekjes = 2, VinkAfstandenlijsten = 3, VinkLabels = 4, VinkKix = 5,
        VinkContributielijst = 6, VinkEmail = 7, Vinken
    };
    // Labels of the members (two or three columns) and of the board members.
    enum Optie { OptieLabelsTwee = 1, OptieLabelsDrie = 2, OptieBestuurTwee = 3, OptieBestuurDrie = 4, Opties };
    // The selection and the four contribution amounts.
    enum Tekst {
        TekstSelectie = 1, TekstSenior = 2, TekstJunior = 3, TekstCombiSenior = 4, TekstCombiJunior = 5, Teksten
    };
    QCheckBox *m_check[Vinken] = {};
    QRadioButton *m_option[Opties] = {};
    QLineEdit *m_text[Teksten] = {};
    QListWidget *m_list1 = nullptr;
    QProgressBar *m_voortgang = nullptr;
    bool m_afdrukMislukt = false;   // a document of this run did not get out
};

// Opens the print desk for the member table of the open member window.
void openLedenprint(QWidget *parent);

} // namespace qor::members
