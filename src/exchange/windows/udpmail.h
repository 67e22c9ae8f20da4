#pragma once
// The mail window `udpmail` ("Bestanden via E-Mail versturen"): mails a file
// to the addresses ticked in its address book, or saves it to disk instead.
// Opened for the race-file mail it writes the race exchange file itself
// first; every other caller hands over the file, the subject and the body.
// A ticked "ZEZARIDOV" row sends the file, zipped with a cost file, to the
// results service.

#include "core/windows/qorwindow.h"
#include "exchange/udpmailen.h"
#include "platform/grid.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace qor {

class GridView;

class Udpmail : public QorDialog {
    Q_OBJECT
public:
    // `racebestand`: the window writes the race file (the race-file mail);
    // otherwise it sends `bijlage` with `onderwerp` and `tekst`.
    Udpmail(QWidget *parent, bool racebestand, const QString &bijlage = QString(),
            const QString &onderwerp = QString(), const QString &tekst = QString());
    Grid &adressen() { return m_boek; }
    QString status() const;
    // The file of the last run (or chosen for the result mailing).
    QString bijlage() const { return m_laatste; }

public slots:
    void reject() override;

private:
    void omdraaien(bool alleenGeselecteerd);   // Command4 / Command5
    void uitvoeren(bool opschijf);             // Command1 / Command3
    [[nodiscard]] bool racebestandMaken(bool zezaridov);
    // The results service's part of a run for one ticked row; false when
    // the user stopped the run.
    bool zezaridovDeel(bool opschijf, QString &tekst, QString &bijlage, bool &opgeslagen, QStringList &fouten,
                       QList<udpmail::Uitkomst> &uitkomsten);
    [[nodiscard]] bool opslaan(const QString &bestand, QStringList &fouten);
    void organisatieGekozen(int rij);
    void klaar();                              // Command2
    void rijInvoegen();
    void rijVerwijderen();
    void knoppen(bool aan);
    // What a run sends, as its messages name it: the race file (or a file of
    // the same kind) is the "UDP-bestand"; a file handed over (the
    // classification, a standing, a list) goes by its own name.
    bool udp() const;
    QString watVerstuurd() const;
    QString versturenTitel() const;

    bool m_racebestand;
    QString m_bijlage, m_onderwerp, m_tekst;
    QString m_laatste;
    Grid m_boek;
    Grid m_organisaties;
    GridView *m_grid = nullptr;
    GridView *m_duplo = nullptr;
    QPushButton *m_verstuur = nullptr, *m_opschijf = nullptr, *m_ok = nullptr;
    QProgressBar *m_balk = nullptr;
    QLabel *m_status = nullptr;
};

// Shows the window modally for a file handed over by another window.
void openUdpmail(QWidget *parent, const QString &bijlage, const QString &onderwerp, const QString &tekst);
// The race documents of the race chosen in the programme, packed and
// handed over.
void wedvluchtbescheidenVersturen(QWidget *parent);
// The race-file mail (race task 11) and the race documents by mail.
void registreerUdpmail();

} // namespace qor
