#pragma once
// The member-side reporting window `melden` ("[ Duiven melden ]"), opened
// from the running classification: the fastest pigeons go by mail to the
// station that keeps the race's arrival-report list, one arrival report per
// pigeon, or together as a teletext list attached to one mail.

#include "core/klasseringhaak.h"
#include "core/windows/qorwindow.h"
#include "platform/grid.h"

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qor {

class GridView;

class Melden : public QorDialog {
    Q_OBJECT
public:
    // `klassering`: the classification table, copied when the window opens.
    Melden(const Grid &klassering, const Klasseringaanroep &aanroep, QWidget *parent = nullptr);

    Grid &flexklas() { return m_klas; }
    Grid &flexmail() { return m_adressen; }
    GridView *adressenView() const { return m_mailView; }

    void Command2_Click();   // "Duiven melden ": one arrival report per pigeon
    void Command3_Click();   // "Teletekst": the list attached to one mail

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void klassificatieOpmaken();
    void adressenLaden();
    // The addresses of the rows chosen or ticked, the results service's row
    // only when `metZezaridov`.
    QStringList gekozenAdressen(bool metZezaridov) const;
    // The number of classification rows to report: the box, cut to the table.
    int aantal() const;
    void voortgang(int maximum, int waarde);

    Klasseringaanroep m_aanroep;
    Grid m_klas;
    Grid m_adressen;
    GridView *m_klasView = nullptr;
    GridView *m_mailView = nullptr;
    QLineEdit *m_aantal = nullptr;
    QProgressBar *m_balk = nullptr;
    QPushButton *m_melden = nullptr, *m_teletekst = nullptr, *m_ok = nullptr;
};

} // namespace qor
