#pragma once
// The small coordinate windows: `geodist` (distances from a member's loft to
// every release site, and a speed from a release and an arrival time),
// `coordinaten` (one coordinate converted between degrees-minutes-seconds and
// decimal degrees) and `Kaart` (a member's address or loft on a web map).
// `geodist` and `Kaart` show the member row selected in the member window.

#include "core/windows/qorwindow.h"
#include "platform/grid.h"

class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace qor {

class GridView;

// The member row the windows show: the member table's columns 1 number,
// 2 name, 3 address, 4 postcode, 5 place, 9 north, 10 east.
struct Lidrij {
    QString lidnr, naam, adres, postcode, woonplaats, noord, oost;
};
// The selected row of the open member window (empty when there is none).
Lidrij geselecteerdlid();

class Geodist : public QorDialog {
    Q_OBJECT
public:
    explicit Geodist(const Lidrij &lid, QWidget *parent = nullptr);

    Grid &afstanden() { return m_afstanden; }
    void snelheidBerekenen();
    void printen();
    void exelBestand();
    void klaar();

private:
    Lidrij m_lid;
    Grid m_afstanden;
    GridView *m_view = nullptr;
    QLineEdit *m_text3 = nullptr;
    QLineEdit *m_text4 = nullptr;
    QDateTimeEdit *m_dtp1 = nullptr;
    QDateTimeEdit *m_dtp2 = nullptr;
    QLineEdit *m_text12 = nullptr;
    QLineEdit *m_text13 = nullptr;
    QLineEdit *m_text14 = nullptr;
};

class Coordinaten : public QorDialog {
    Q_OBJECT
public:
    explicit Coordinaten(QWidget *parent = nullptr);
    // Converts the text, shows the result in Text2 and returns it.
    QString geo_naar_dec(const QString &coordinaat);

private:
    QLineEdit *m_text1 = nullptr;
    QLineEdit *m_text2 = nullptr;
};

class Kaart : public QorDialog {
    Q_OBJECT
public:
    explicit Kaart(const Lidrij &lid, QWidget *parent = nullptr);
    void kaartAdres();
    void kaartCoordinaten();

private:
    QLineEdit *m_straat = nullptr;
    QLineEdit *m_plaats = nullptr;
    QLineEdit *m_postcode = nullptr;
    QLineEdit *m_lat = nullptr;
    QLineEdit *m_long = nullptr;
};

void openGeodist(QWidget *parent);
void openCoordinaten(QWidget *parent);
void openKaart(QWidget *parent);

} // namespace qor
