/*
 * Builds and runs three modal dialogs for coordinates: a distance table with a speed calculation,
 * a coordinate converter and a map search. The open functions at the end create a dialog on the
 * stack; two of them first take a snapshot of the selected member row, so a dialog works on the
 * row as it was at opening. The distance table is filled once, during construction, and the speed,
 * print and export actions then work from that grid. The speed calculation also passes its input
 * through the program globals, which have to be set before the distance is asked for. Map searches
 * end in one helper that refuses an invalid address.
 */
#include "race_setup/windows/geowindows.h"

#include "core/globals.h"
#include "core/startup.h"
#include "core/windows/knop.h"
#include "members/windows/memberwindows.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/values.h"
#include "platform/windows/desktop.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridprint.h"
#include "platform/windows/gridview.h"
#include "platform/windows/tijdtoetsen.h"
#include "race_setup/distance.h"
#include "race_setup/flighttime.h"
#include "race_setup/geodec.h"
#include "race_setup/releasesites.h"
#include "race_setup/windows/losplaats.h"

#include <QButtonGroup>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace qor {

namespace {

// The parent owns the field, so callers keep a bare pointer. The object name is the fixed
// identifier by which the field can be found.
QLineEdit *veld(QWidget *parent, const char *naam, const QString &tekst = QString())
{
    auto *e = new QLineEdit(tekst, parent);
    e->setObjectName(QString::fromLatin1(naam));
    return e;
}

// Decimal degrees of a coordinate text; 0 when it cannot be read.
double geodec(const QString &tekst)
{
    // graden gets a local copy, so the caller's text stays as it was.
    QString kopie = tekst;
    const double v = values::Val(graden(kopie));
    return std::isfinite(v) ? v : 0;
}

} // namespace

// Copies the texts out of the table, so later changes there do not reach the caller. No table, no
// current row or a current row among the fixed heading rows gives a Lidrij of empty strings: with
// one fixed row, row 0 is refused and row 1 is the first accepted. The coordinates are taken as
// they stand, while the other fields are trimmed.
Lidrij geselecteerdlid()
{
    Lidrij l;
    const Grid *t = members::ledenTabel();
    if (!t || t->row() < t->fixedRows())
        return l;
    const int r = t->row();
    l.lidnr = t->textMatrix(r, 1).trimmed();
    l.naam = t->textMatrix(r, 2).trimmed();
    l.adres = t->textMatrix(r, 3).trimmed();
    l.postcode = t->textMatrix(r, 4).trimmed();
    l.woonplaats = t->textMatrix(r, 5).trimmed();
    l.noord = t->textMatrix(r, 9);
    l.oost = t->textMatrix(r, 10);
    return l;
}

// --- geodist ---

Geodist::Geodist(const Lidrij &lid, QWidget *parent)
    : QorDialog(QStringLiteral("geodist"), parent), m_lid(lid)
{
    setWindowTitle(QStringLiteral("GPS/WGS84 Afstand en snelheid berekenen."));
    // Matches Option1, which is checked below and has button id 6 + 0. Checking a button in code
    // does not emit idClicked, so the global has to be given its starting value here.
    globals().rekenmethode = 6;

    m_text4 = veld(this, "Text4", lid.noord);
    m_text3 = veld(this, "Text3", lid.oost);
    m_text4->setMaxLength(24);
    m_text3->setMaxLength(24);

    // The sites are read from their file into a local grid, so the table shared with the
    // release-site window is not touched. If the file does not exist, the grid keeps what opmaken
    // gave it.
    Grid flexlos;
    losplaats::opmaken(flexlos);
    const QString lospad = paths::existingNoCase(losplaats::bestand());
    if (QFileInfo::exists(lospad))
        flexlos.loadGrid(lospad, GridSave::DataOnly);

    m_afstanden.setCols(4);
    // At least one row is kept even without sites, because row 0 is fixed and receives the
    // headings below.
    m_afstanden.setRows(std::max(flexlos.rows(), 1));
    m_afstanden.setFixedRows(1);
    const char *koppen[] = {"Naam losplaats", "GPS-Noord", "GPS-Oost/West", "Afstand"};
    const int breedtes[] = {2400, 1350, 1350, 1350};
    for (int c = 0; c < 4; ++c) {
        m_afstanden.setTextMatrix(0, c, QString::fromLatin1(koppen[c]));
        m_afstanden.setColWidth(c, breedtes[c]);
        if (c > 0)
            m_afstanden.setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
    // East is the longitude and north the latitude. afstandberekenen gets longitude before
    // latitude for both points, so the order of these pairs matters.
    const double loftlengte = geodec(lid.oost);
    const double loftbreedte = geodec(lid.noord);
    // Row i here stays row i of the site grid: a site without a usable north coordinate is still
    // listed, only with an empty distance.
    for (int i = 1; i < flexlos.rows(); ++i) {
        const QString noord = flexlos.textMatrix(i, losplaats::GpsNoord);
        const QString oost = flexlos.textMatrix(i, losplaats::GpsOost);
        m_afstanden.setTextMatrix(i, 0, flexlos.textMatrix(i, losplaats::Naam));
        m_afstanden.setTextMatrix(i, 1, noord);
        m_afstanden.setTextMatrix(i, 2, oost);
        if (values::ValComma(noord) == 0)
            continue;
        double afstand = afstandberekenen(geodec(oost), geodec(noord), loftlengte, loftbreedte);
        // A result that is not a finite number is shown as "0 m" rather than as a meaningless
        // text.
        if (!std::isfinite(afstand))
            afstand = 0;
        m_afstanden.setTextMatrix(i, 3, values::Format(afstand, QStringLiteral("#######0")) + QStringLiteral(" m"));
    }
    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("losplaatsenint"));
    // The view works on the member grid itself. snelheidBerekenen takes the site from that grid's
    // current row, so the first site is made current below to have one ready at once.
    m_view->setGrid(&m_afstanden);
    m_view->setRowSelection(true);
    if (m_afstanden.rows() > 1)
        m_afstanden.setCurrent(1, 0);

    auto *label13 = new QLabel(lid.lidnr + QStringLiteral(": ") + lid.naam, this);
    label13->setObjectName(QStringLiteral("Label13"));

    auto *snelheid = new QGroupBox(QStringLiteral(" Snelheid berekenen "), this);
    // Both start at the same moment, to the second.
    const QDateTime nu = Clock::currentDateTime();
    m_dtp1 = new QDateTimeEdit(nu, snelheid);
    m_dtp1->setObjectName(QStringLiteral("DTP1"));
    m_dtp2 = new QDateTimeEdit(nu, snelheid);
    m_dtp2->setObjectName(QStringLiteral("DTP2"));
    for (QDateTimeEdit *d : {m_dtp1, m_dtp2}) {
        d->setDisplayFormat(QStringLiteral("dd-MM-yyyy  HH:mm:ss"));
        tijdtoetsenKoppelen(d);
    }
    auto *groep = new QButtonGroup(this);
    const char *methodes[] = {"Morgenlossing", "Middaglossing", "ZLU / internationaal"};
    auto *form = new QFormLayout(snelheid);
    form->addRow(QStringLiteral("Losdag / tijd: "), m_dtp1);
    form->addRow(QStringLiteral("Aankomstdag / tijd: "), m_dtp2);
    // The button ids run from 6 to 8 and are the very values stored in rekenmethode: a click on
    // Option2 stores 6 + 1 = 7. Changing the order of the texts therefore changes the method each
    // button selects.
    for (int i = 0; i < 3; ++i) {
        auto *o = new QRadioButton(QString::fromLatin1(methodes[i]), snelheid);
        o->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        o->setChecked(i == 0);
        groep->addButton(o, 6 + i);
        form->addRow(o);
    }
    connect(groep, &QButtonGroup::idClicked, this, [](int id) { globals().rekenmethode = id; });
    auto *bereken = knop(snelheid, "Command4", QStringLiteral("Bereken de snelheid"));
    connect(bereken, &QPushButton::clicked, this, &Geodist::snelheidBerekenen);
    form->addRow(bereken);
    m_text12 = veld(snelheid, "Text12");
    m_text13 = veld(snelheid, "Text13");
    m_text14 = veld(snelheid, "Text14");
    for (QLineEdit *e : {m_text12, m_text13, m_text14}) {
        e->setReadOnly(true);
        form->addRow(e);
    }

    auto *print = knop(this, "Command1", QStringLiteral("Print losplaatsentabel"));
    auto *exel = knop(this, "Command2", QStringLiteral("Maak Exel bestand"));
    auto *klaarknop = knop(this, "Command3", QStringLiteral("Klaar / OK"));
    connect(print, &QPushButton::clicked, this, &Geodist::printen);
    connect(exel, &QPushButton::clicked, this, &Geodist::exelBestand);
    connect(klaarknop, &QPushButton::clicked, this, &Geodist::klaar);

    auto *hok = new QFormLayout;
    hok->addRow(QStringLiteral("Hok noord  (Latitude)"), m_text4);
    hok->addRow(QStringLiteral("Hok  +oost/-west (longitude) "), m_text3);
    auto *rechts = new QVBoxLayout;
    rechts->addLayout(hok);
    rechts->addWidget(snelheid);
    rechts->addStretch(1);
    rechts->addWidget(print);
    rechts->addWidget(exel);
    rechts->addWidget(klaarknop);
    auto *midden = new QHBoxLayout;
    midden->addWidget(m_view, 3);
    midden->addLayout(rechts, 2);
    auto *alles = new QVBoxLayout(this);
    alles->addWidget(label13);
    alles->addLayout(midden, 1);
    resize(900, 600);
}

// Takes the site from the current grid row and the times from the two date fields, and writes the
// speed in three units. Without a site row, or with too short a distance, it returns early and
// leaves the earlier results on screen.
void Geodist::snelheidBerekenen()
{
    Globals &g = globals();
    const int r = m_afstanden.row();
    if (r < 1)
        return;
    // vl_afstand is passed the member number but no site, so the site's coordinates go into the
    // globals before the call.
    g.losplaatsbreedte = m_afstanden.textMatrix(r, 1);
    g.losplaatslengte = m_afstanden.textMatrix(r, 2);
    double afstand = 0;
    vl_afstand(m_lid.lidnr, afstand);
    // The distance starts at 0, so one that was not filled in stops here too. The limit itself is
    // refused: 99 returns, 99.5 goes on.
    if (afstand <= 99)
        return;
    g.losdatum = m_dtp1->dateTime();
    // Set and stop equal the release and arrival: no clock correction.
    const QDateTime aankomst = m_dtp2->dateTime();
    QDateTime constatering = aankomst;
    QDateTime lklok = aankomst;
    double vliegtijduit = 0;
    const double snelheid = vliegtijd(g.losdatum, aankomst, g.losdatum, constatering, lklok, afstand,
                                      vliegtijduit, 0, 1);
    // The speed is in metres per second: 20 gives 20 * 60 = 1200.00 M/Min, 20.0000 M/Sec and 20 *
    // 1000 = 20000.0 MM/Sec. Zero, a negative value or not-a-number fails this test and puts the
    // error text in all three fields.
    if (snelheid > 0) {
        m_text12->setText(values::Format(snelheid * 60, QStringLiteral("#0000.00")) + QStringLiteral(" M/Min"));
        m_text13->setText(values::Format(snelheid, QStringLiteral("#00.0000")) + QStringLiteral(" M/Sec"));
        m_text14->setText(values::Format(snelheid * 1000, QStringLiteral("#00000.0")) + QStringLiteral(" MM/Sec"));
    } else {
        for (QLineEdit *e : {m_text12, m_text13, m_text14})
            e->setText(QStringLiteral(" Error"));
    }
}

void Geodist::printen()
{
    // In this format "nn" stands for the minutes, since "mm" is the month. The title is built
    // once, so the choice of destination, the print and its result all carry the same time.
    const QString titel = m_lid.lidnr + QStringLiteral(": ") + m_lid.naam
                          + values::Format(Clock::currentDateTime(), QStringLiteral("dd-mm-yyyy hh:nn:ss"));
    if (!afdrukbestemming(this, titel))
        return;
    (void)afdrukresultaat(printGridOut(m_afstanden, titel, titel, 1000), titel);
}

// Writes the distance table to "output" under the program folder, named after the member: number
// 1234 gives "1234-Afstanden.xlsx". mkpath also succeeds when the folder is already there.
void Geodist::exelBestand()
{
    const QString map = paths::join(globals().programmapad, QStringLiteral("\\output"));
    QDir().mkpath(map);
    const QString pad = paths::join(map, m_lid.lidnr.trimmed() + QStringLiteral("-Afstanden.xlsx"));
    // The name is tested first, so with a member number that cannot be part of a file name nothing
    // is written. Both failures give the same message.
    if (!paths::isSafeFileNamePart(m_lid.lidnr.trimmed() + QStringLiteral("-Afstanden.xlsx"))
        || !m_afstanden.saveAsXlsx(pad)) {
        msgbox(QStringLiteral("Het bestand kon niet worden gemaakt: ") + pad, MsgIcon::Critical,
               QStringLiteral("Exell bestand maken"));
        return;
    }
    msgbox(QStringLiteral("Afstanden zijn opgeslagen in bestand: ") + pad, MsgIcon::None,
           QStringLiteral("Exell bestand maken"));
}

// accept() hides the dialog, but exec() returns only after this slot has ended, so herstart runs
// before openGeodist continues.
void Geodist::klaar()
{
    accept();
    herstart();
}

// --- coordinaten ---

Coordinaten::Coordinaten(QWidget *parent)
    : QorDialog(QStringLiteral("coordinaten"), parent)
{
    setWindowTitle(QStringLiteral("omrekenen/converteren coordinaten"));
    m_text1 = veld(this, "Text1");
    m_text2 = veld(this, "Text2");
    m_text2->setReadOnly(true);
    auto *omrekenen = knop(this, "Command1", QStringLiteral("Klik hier voor omrekenen/conversie"));
    auto *klaar = knop(this, "Command2", QStringLiteral("Klaar/OK"));
    connect(omrekenen, &QPushButton::clicked, this, [this] { geo_naar_dec(m_text1->text()); });
    connect(klaar, &QPushButton::clicked, this, [this] {
        accept();
        herstart();
    });
    auto *l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Omrekenen/converteren is alleen geldig voor Europese  coordenaten!!"), this));
    l->addWidget(new QLabel(QStringLiteral("1) omrekenen decimale coordinaten naar graden, minuten, seconden"), this));
    l->addWidget(new QLabel(QStringLiteral("2) omrekenen graden, minuten, seconden naar decimale coordinaten"), this));
    l->addWidget(new QLabel(QStringLiteral("Voer coordinaat in:"), this));
    l->addWidget(m_text1);
    l->addWidget(omrekenen);
    l->addWidget(m_text2);
    l->addWidget(klaar);
}

// The qor:: prefix is needed: without it the name would find this method and call itself
// endlessly. An empty result leaves the previous text in Text2 but is still returned, so a caller
// can tell that nothing was converted.
QString Coordinaten::geo_naar_dec(const QString &coordinaat)
{
    const QString uit = qor::geo_naar_dec(coordinaat);
    if (!uit.isEmpty())
        m_text2->setText(uit);
    return uit;
}

// --- Kaart ---

Kaart::Kaart(const Lidrij &lid, QWidget *parent)
    : QorDialog(QStringLiteral("Kaart"), parent)
{
    setWindowTitle(QStringLiteral("Google Maps ==> ") + lid.naam + QStringLiteral(";  NPOnr: ") + lid.lidnr);
    m_straat = veld(this, "txtStreet", lid.adres);
    m_plaats = veld(this, "txtCity", lid.woonplaats);
    m_postcode = veld(this, "txtZipCode", lid.postcode);
    // The member row is const, so graden works on local copies. The fields get its result and can
    // be edited before the map is opened.
    QString n = lid.noord;
    QString o = lid.oost;
    m_lat = veld(this, "txtLat", graden(n));
    m_long = veld(this, "txtLong", graden(o));
    auto *adres = knop(this, "cmdAdres", QStringLiteral("Kaart adres"));
    auto *coord = knop(this, "cmdCoordinaten", QStringLiteral("Kaart coordenaten"));
    connect(adres, &QPushButton::clicked, this, &Kaart::kaartAdres);
    connect(coord, &QPushButton::clicked, this, &Kaart::kaartCoordinaten);
    auto *f = new QFormLayout(this);
    f->addRow(QStringLiteral("Straat "), m_straat);
    f->addRow(QStringLiteral("Plaats "), m_plaats);
    f->addRow(QStringLiteral("Postcode"), m_postcode);
    f->addRow(adres);
    f->addRow(QStringLiteral("Noord "), m_lat);
    f->addRow(QStringLiteral("Oost "), m_long);
    f->addRow(coord);
}

namespace {
// kaartzoeken encodes the text and returns an invalid address when the configured service is not
// http or https; the user is then told and no page is opened.
void toonkaart(const QString &zoektekst)
{
    const QUrl adres = Losplaats::kaartzoeken(zoektekst);
    if (!adres.isValid()) {
        msgbox(QStringLiteral("Er is geen geldig adres van de kaartdienst ingesteld (http of https)."),
               MsgIcon::Exclamation, QStringLiteral("Kaart"));
        return;
    }
    (void)desktop::webpaginaTonen(adres, QStringLiteral("Kaart"));
}
} // namespace

void Kaart::kaartAdres()
{
    // Blank fields are left out, so no separator is left dangling: street "Kerkweg 1", no place
    // and postcode "1234 AB" give "Kerkweg 1,+1234 AB". kaartzoeken keeps the "," and "+" and
    // encodes the spaces.
    QStringList delen;
    for (QLineEdit *e : {m_straat, m_plaats, m_postcode}) {
        if (!e->text().trimmed().isEmpty())
            delen << e->text();
    }
    toonkaart(delen.join(QStringLiteral(",+")));
}

void Kaart::kaartCoordinaten()
{
    // Uses the fields as they read now: 52.1 and 5.2 search for "52.1,5.2", latitude first.
    toonkaart(m_lat->text() + QLatin1Char(',') + m_long->text());
}

void openGeodist(QWidget *parent)
{
    // exec() blocks until the dialog closes, so the local object lives exactly as long as it is
    // needed.
    Geodist venster(geselecteerdlid(), parent);
    venster.exec();
}

void openCoordinaten(QWidget *parent)
{
    Coordinaten venster(parent);
    venster.exec();
}

void openKaart(QWidget *parent)
{
    Kaart venster(geselecteerdlid(), parent);
    venster.exec();
}

} // namespace qor
