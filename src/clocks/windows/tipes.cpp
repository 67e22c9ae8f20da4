/*
 * Reads one clock over a communication port and moves the race the user picks into the race
 * tables. start() fills m_uitlezing through tipesUitlezen(), files the device list and shows the
 * races; kiezen() then takes the chosen row and hands the kept reading to leesinzet() for taak 1
 * or to leesprijsduif() otherwise. m_gelezen ties the two steps together: kiezen() ignores a row
 * until a reading has filled the list. The tables and settings are shared program state, so the
 * race code is saved on opening and put back after a choice.
 */
#include "clocks/windows/tipes.h"

#include "basketing/participants.h"
#include "basketing/poolentry.h"
#include "basketing/windows/klokinlezen.h"
#include "clocks/racestore.h"
#include "clocks/tipesrace.h"
#include "clocks/windows/klokmelding.h"
#include "core/globals.h"
#include "core/records.h"
#include "core/settingstable.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "core/windows/knop.h"
#include "platform/values.h"
#include "platform/uitkomst.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "platform/windows/pageprinter.h"
#include "race_setup/distance.h"
#include "basketing/poolsheet.h"
#include "race_setup/racedata.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

namespace qor::clocks {

namespace {

// Read as blue, green, red the bytes are 80, C0, FF; turned round for the style sheet they give
// #FFC080, a light orange.
const QString kBlauw = QStringLiteral("#FFC080");   // 0x80C0FF as BGR

// A clock gives day and month only: its dates fall in the race's year.
int racejaar()
{
    // Without a valid release date the current year stands in, so the day and month from the clock
    // can still be made into a full date.
    const QDateTime los = globals().losdatum;
    return los.isValid() ? los.date().year() : QDate::currentDate().year();
}

} // namespace

void registreerTipesvenster()
{
    registreerLeesvenster(QStringLiteral("tipes"), [](QWidget *ouder, const Leesopdracht &o) {
        // The window lives on the stack and exec() blocks until it closes, so a reading lasts no
        // longer than this one call.
        Tipes venster(o.taak, ouder);
        venster.exec();
    });
}

// Builds the controls with a default checked in each group, then lays the stored settings over
// them. The race code is copied now because kiezen() puts it back after a choice.
Tipes::Tipes(int taak, QWidget *parent) : Leesvenster(QStringLiteral("tipes"), taak, parent)
{
    Globals &g = globals();
    setWindowTitle(QStringLiteral("Tipes systeem wedvlucht gegevens inlezen"));
    m_bewaardecode = g.wedvluchtcode;
    g.timeoutsec = 1;

    poortvak(g.tipespoort, "Text2", QStringLiteral("Nummer communicatie-poort:"), nullptr, 206, 60)
        ->setGeometry(8, 8, 330, 56);

    auto *apparaatFrame = new QGroupBox(QStringLiteral(" [ Tipes inlezen via ] "), this);
    apparaatFrame->setObjectName(QStringLiteral("Frame2"));
    apparaatFrame->setGeometry(8, 70, 330, 96);
    m_antenne = new QRadioButton(QStringLiteral("Tipes inkorfanntenne"), apparaatFrame);
    m_antenne->setObjectName(QStringLiteral("Option3"));
    m_antenne->setGeometry(10, 20, 300, 22);
    m_adapter = new QRadioButton(QStringLiteral("Tipes inleesadapter"), apparaatFrame);
    m_adapter->setObjectName(QStringLiteral("Option4"));
    m_adapter->setGeometry(10, 44, 300, 22);
    m_benzing = new QRadioButton(QStringLiteral("Benzing inkorfantenne"), apparaatFrame);
    m_benzing->setObjectName(QStringLiteral("Option1"));
    m_benzing->setGeometry(10, 68, 300, 22);
    // Radio buttons exclude each other within one parent, so the device group and the pool group
    // each keep a choice of their own.
    m_antenne->setChecked(true);

    auto *poulFrame = new QGroupBox(QStringLiteral(" [ Poullijsten inlezen ] "), this);
    poulFrame->setObjectName(QStringLiteral("Frame3"));
    poulFrame->setGeometry(346, 8, 260, 72);
    m_poulen = new QRadioButton(QStringLiteral("Poullijsten inlezen"), poulFrame);
    m_poulen->setObjectName(QStringLiteral("Option5"));
    m_poulen->setGeometry(10, 20, 240, 22);
    m_geenPoulen = new QRadioButton(QStringLiteral("Geen poullijsten inlezen"), poulFrame);
    m_geenPoulen->setObjectName(QStringLiteral("Option6"));
    m_geenPoulen->setGeometry(10, 44, 240, 22);
    m_poulen->setChecked(true);
    m_ookUit << m_antenne << m_adapter << m_benzing << m_poulen << m_geenPoulen;

    vluchtenlijst({{{"Vluchtnr.", 1000}, {"Wedvlucht", 3000}, {"Inkorfdatum", 1200}}}, QRect(346, 86, 380, 150));
    startknoppen("Command2", "Command1", QRect(8, 172, 160, 30), QRect(178, 172, 160, 30));
    keuzeregel(kBlauw, QRect(8, 242, 718, 22));
    m_voortgang->setObjectName(QStringLiteral("Progres"));
    // The bar is full at 101, the value start() sets once a reading has succeeded.
    m_voortgang->setRange(0, 101);
    m_voortgang->setGeometry(8, 208, 330, 22);

    // The choice of the settings; only a click writes a new one.
    switch (g.tipesadapter) {
    // This is the number apparaatGekozen() stores from the enum. Any value other than 2 or 3
    // leaves the basketing antenna checked, as set above.
    case 2:
        m_adapter->setChecked(true);
        break;
    case 3:
        m_benzing->setChecked(true);
        break;
    default:
        break;
    }
    // Here 2 means no pool lists. The pool buttons have no click handler: start() reads them and
    // writes 1 or 2 back to the global.
    if (g.Leespoulen == 2)
        m_geenPoulen->setChecked(true);
    connect(m_antenne, &QRadioButton::clicked, this, [this] { apparaatGekozen(Tipesapparaat::Antenne); });
    connect(m_adapter, &QRadioButton::clicked, this, [this] { apparaatGekozen(Tipesapparaat::Adapter); });
    connect(m_benzing, &QRadioButton::clicked, this, [this] { apparaatGekozen(Tipesapparaat::Benzing); });

    resize(734, 272);
    posities_bewaren();
}

// The global is set before the setting is written, because instellingSchrijven() is given the
// globals. A failed write is reported but not undone, so the choice still holds while the program
// runs.
void Tipes::apparaatGekozen(Tipesapparaat a)
{
    Globals &g = globals();
    g.tipesadapter = qint16(a);
    if (const Instelling *i = qor::instelling(QStringLiteral("TipesAdapter")))
        (void)opslagresultaat(instellingSchrijven(*i, g), QStringLiteral("De keuze van het Tipes-apparaat"));
    // With the adapter the order matters to the user: first start the reading, then connect the
    // clock. The hint is left out when the window has no task (0 or lower).
    if (a == Tipesapparaat::Adapter && m_taak > 0)
        msgbox(QStringLiteral("Inlezen wedvluchtgegevens met inleesadapter.\r\n\r\nEerst op <Start inlezen klok> "
                              "klikken.\r\n\r\nDan pas klok aansluiten!"),
               MsgIcon::Information, QStringLiteral("Wedvluchtgegevens inlezen"));
}

// Looks the member up in the shared store; seek() gives 0 on a hit. The lookup also changes the
// store's index and current record, so a caller must not count on its old position there.
bool Tipes::lidBekend(const QString &npolidnr)
{
    RecordStore &lid = shared().lid;
    lid.setIndex(lidveld("NPO-lidnr"));
    lid.moveFirst();
    return lid.seek(npolidnr) == 0;
}

// Saves a member the clock knows but the member file does not, then asks the user to complete the
// data. If saving fails, opslagresultaat() gets the reason and neither the table row nor the
// request follows.
void Tipes::lidToevoegen(const TipesNieuwLid &n)
{
    RecordStore &lid = shared().lid;
    QString fout;
    if (!opslagresultaat(tipesLidToevoegen(lid, n, &fout), QStringLiteral("Het lid ") + n.npolidnr, fout))
        return;
    // The basketing window shows members from its own table, so the new record is copied there
    // too. The old row count is the index of the added row: with 5 rows, numbered 0 to 4, the
    // member lands in row 5. The values come from the store's current record, so nothing may move
    // that record between the saving and this copy.
    if (m_taak == 1) {
        Grid &tabel = voorinput().lid;
        const int r = tabel.rows();
        tabel.setRows(r + 1);
        for (int c = 0; c <= lid.fieldCount() && c < tabel.cols(); ++c)
            tabel.setTextMatrix(r, c, lid.field(c).toString());
    }
    msgbox(QStringLiteral("deelnemmer met NPOnr.: ") + n.npolidnr + QStringLiteral(" niet in het ledenbestand!!\r\n")
               + QStringLiteral("gegvens van deelnemer eerst invoeren/kontroleren!"),
           MsgIcon::Critical, QStringLiteral("Fout bij inlezen gegevens"));
}

// Runs one whole reading: clear the old result, collect the options, read through verbinden(),
// then act on the outcome. Only the outcome Klaar reaches the lines after the switch.
void Tipes::start()
{
    // A second start during a running reading would clear the result under it, so it is ignored.
    if (m_bezig)
        return;
    Globals &g = globals();
    g.Leespoulen = m_poulen->isChecked() ? 1 : 2;
    // The old result goes before the port is used. If the reading then fails, m_gelezen stays
    // false and kiezen() cannot work with the previous clock's data.
    m_gelezen = false;
    m_uitlezing = {};
    vluchtenTonen({});
    m_status->setStyleSheet(QStringLiteral("background-color: ") + kBlauw + QLatin1Char(';'));
    g.klokversie.clear();
    if (m_taak == 1) {
        // The member's sheet gets a row for every organisation of the race,
        // also those the clock's pool lists do not name: each is saved when
        // the race is chosen.
        Grid &fp = voorinput().flexpoul;
        if (poulestaatinvoer::focus(fp, g.Rekenaar))
            fp.setCurrent(1, poulestaat::Inleg);
    }

    // The reading code gets no controls, only values and three callbacks: one to show status, one
    // to ask for the connection and one to look up a member.
    TipesLeesopdracht o;
    o.poort = int(values::ValInt(m_poort->text()));
    // Benzing is tested first and the adapter next; the antenna is what remains when neither is
    // checked.
    o.apparaat = m_benzing->isChecked()   ? Tipesapparaat::Benzing
                 : m_adapter->isChecked() ? Tipesapparaat::Adapter
                                          : Tipesapparaat::Antenne;
    o.taak = m_taak;
    o.poulen = g.Leespoulen == 1;
    o.status = [this](const QString &t) {
        // repaint() draws the text at once, where update() would wait for the event loop.
        m_status->setText(t);
        m_status->repaint();
    };
    o.verbindingMaken = [this] {
        return dialogs().message(this, QStringLiteral("Kies op het bedieningsapparaat de optie <PC verbinding maken>"),
                                 QStringLiteral("Koppeltabel inlezen"), MsgIcon::None, MsgButtons::OkCancel)
            == MsgResult::Ok;
    };
    o.lidBekend = [this](const QString &n) { return lidBekend(n); };

    // The result is declared outside the lambda because the switch needs it afterwards. The lambda
    // reports failure for Mislukt alone: an unknown member or a cancel counts as a completed
    // connection and is sorted out below.
    TipesLeesuitkomst uit;
    // A cancel before the connection is no failure: its status stands.
    if (!verbinden([&](Verbinding &v) {
            uit = tipesUitlezen(v, o);
            return uit.soort != TipesLeesuitkomst::Mislukt;
        }))
        return;
    switch (uit.soort) {
    case TipesLeesuitkomst::Klaar:
        break;
    case TipesLeesuitkomst::LidOnbekend:
        // The member is added but this reading is dropped: m_uitlezing stays empty, and the clock
        // has to be read again after the member's data have been completed.
        lidToevoegen(uit.nieuwLid);
        afgebrokenTonen(QStringLiteral("Lid ") + uit.nieuwLid.npolidnr
                        + QStringLiteral(" stond niet in het ledenbestand; er is niets ingelezen."));
        return;
    case TipesLeesuitkomst::Geannuleerd:
    case TipesLeesuitkomst::Mislukt:
        return;
    }
    // Must come before the next calls: serienummersOpslaan() and lijstTonen() both take their data
    // from m_uitlezing.
    m_uitlezing = uit.uitlezing;
    g.klokversie = m_uitlezing.versie;
    m_voortgang->setValue(101);
    // The Benzing antenna gives no device list, so there is nothing to file.
    if (o.apparaat != Tipesapparaat::Benzing)
        (void)serienummersOpslaan();
    lijstTonen();
}

// Writes the serial numbers of the devices used to a PDF in the Inkorven folder. The name is built
// from race code and member number: code A1 and member 1234 give SA1-1234.PDF, so a repeated
// reading of that member for that race uses the same path. start() ignores the result, so a
// failure here does not hold up the race list.
bool Tipes::serienummersOpslaan()
{
    const Globals &g = globals();
    const QString map = g.programmapad + QStringLiteral("/Inkorven");
    QDir().mkpath(map);
    const QString bestand = map + QStringLiteral("/S") + g.wedvluchtcode + QStringLiteral("-") + m_uitlezing.npolidnr
        + QStringLiteral(".PDF");
    PagePrinter pdf;
    pdf.setOutputPdf(bestand);
    pdf.setFontName(g.fontnaam.isEmpty() ? QStringLiteral("Courier New") : g.fontnaam);
    pdf.setFontSize(10);
    pdf.setFontBold(g.Bold);
    pdf.setPaperSize(PagePrinter::kPaperA4);
    const double links = 720;
    // Each line sets its own left margin before it prints.
    auto regel = [&pdf, links](const QString &tekst) {
        pdf.setCurrentX(links);
        pdf.print(tekst);
    };
    pdf.setCurrentY(720);
    regel(QStringLiteral(" Serie nummers gebruikte Tipes aparatuur"));
    regel(QString(25, QLatin1Char(' ')));
    regel(QStringLiteral(" Index Type-serienummer"));
    regel(QStringLiteral(" -----------------------------"));
    // The index counts from 0 and is padded to three digits: the first device is listed as 000,
    // the eighth as 007.
    for (int i = 0; i < m_uitlezing.apparaten.size(); ++i)
        regel(values::Format(double(i), QStringLiteral("   000")) + QStringLiteral("  ") + m_uitlezing.apparaten.at(i));
    regel(QStringLiteral(" -----------------------------"));
    regel(QStringLiteral("  "));
    for (const char *t : {" Type 001=USTB Antenne   ", " Type 002=Unives Van     ", " Type 003=ESA            ",
                          " Type 004=Centrale of Centrale plus", " Type 005=MC2100 (Master)",
                          " Type 006=Antenne        ", " Type 007=GPS            "})
        regel(QLatin1String(t));
    // The file is reported as written only after endDoc() has succeeded.
    if (!opslagresultaat(pdf.endDoc(), QStringLiteral("De lijst met serienummers ") + bestand))
        return false;
    uitkomst::geschreven(bestand, pdf.laatsteAfdruk().vervangen);
    return true;
}

// Turns the raw race data into rows of number, name and basketing date. kiezen() reads the number
// from column 0 and the name from column 1, so the order of the columns must stay the same in
// both.
void Tipes::lijstTonen()
{
    QList<std::array<QString, 3>> rijen;
    for (const TipesWedvlucht &w : tipesWedvluchten(tipesVluchtdata(m_uitlezing.vlucht).duiven, racejaar()))
        rijen.append({w.nummer, w.naam, values::Format(w.inkorfdatum, QStringLiteral(" ddd, dd/mm"))});
    m_gelezen = vluchtenGelezen(rijen);
}

// Takes over the race in the given row, for basketing or for arrivals, and shows the messages at
// the end for both. Row 0 and rows without a number are ignored.
void Tipes::kiezen(int rij)
{
    if (!m_gelezen || m_bezig || rij < 1 || rij >= m_vluchten->rows())
        return;
    const QString nummer = m_vluchten->textMatrix(rij, 0);
    if (nummer.trimmed().isEmpty())
        return;
    Globals &g = globals();
    QApplication::beep();
    TipesKeuze k;
    k.tipesvluchtnr = nummer;
    // The race number plus at most three characters of the name: 0012 and Orleans give 0012Orl.
    k.testtipesnr = nummer + m_vluchten->textMatrix(rij, 1).left(3);
    k.masterSlave = tipesMasterSlave(m_uitlezing.masterslave, nummer);
    const QString npolidnr = m_uitlezing.npolidnr;
    // Asked by the reading code when race codes do not match. No is the default, so a mismatch is
    // not accepted by just pressing Enter.
    auto vraag = [this](const QString &tekst) {
        return dialogs().message(this, tekst, QStringLiteral("Wedvluchtcodes kloppen niet!!"), MsgIcon::None,
                                 MsgButtons::YesNo, MsgDefault::No)
            == MsgResult::Yes;
    };

    TipesRaceuitkomst uit;
    if (m_taak == 1) {
        // Above 0 the clock is the slave for this race. Cancelling returns before any table is
        // touched and leaves the list open, so another race can still be chosen.
        if (k.masterSlave > 0
            && dialogs().message(this,
                                 QStringLiteral("Aangesloten MC2100 is de Slave/Backup-klok voor wedvlucht: ") + nummer
                                     + QStringLiteral("\r\n\r\nPoule-gegevens en duiven worden niet ingelezen!\r\n\r\n"
                                                      "Eerst de Masterklok inlezen --> Daarna de Slave/Backup-klok "
                                                      "inlezen!\r\n\r\nOK = Doorgaan\r\nAnnuleren = stoppen"),
                                 QStringLiteral("Master - Slave inlezen"), MsgIcon::None, MsgButtons::OkCancel)
                != MsgResult::Ok)
            return;
        Inkorftabellen &t = voorinput();
        // A result below 1 means the member has no row here. Otherwise that row is made current,
        // with the column kept but at least 1.
        const int r = lidrij(t.lid, npolidnr);
        if (r >= 1)
            t.lid.setCurrent(r, std::max(t.lid.col(), 1));
        const RaceData &rd = racedata();
        TipesInzet o{t.flexpoul, rd.werk, rd.pooltabel.data(), shared().klok, shared().duif, shared().hok};
        // The station is the first column of the current row in the ver table; without such a row
        // the basketing place is used.
        o.station = t.ver.row() >= 1 ? t.ver.textMatrix(t.ver.row(), 0).trimmed() : g.inkorflokaal;
        o.inkorflokaal = g.inkorflokaal;
        o.wedvluchtcode = g.wedvluchtcode;
        o.wedvlucht = g.wedvlucht;
        o.aantalgezetauto = g.aantalgezetauto;
        o.poullijsten = m_poulen->isChecked();
        o.nu = QDateTime::currentDateTime();
        o.jaar = racejaar();
        o.vraag = vraag;
        uit = leesinzet(m_uitlezing, k, o);
        // The pool sheet is updated only after a full reading: saved, no message, not the slave
        // clock and not stopped by the user. The member is named by column 1 of the row, or by the
        // NPO number if there is no row.
        if (uit.ok && uit.melding.isEmpty() && k.masterSlave == 0 && !uit.gestopt) {
            QString fout;
            (void)opslagresultaat(poulebriefbijwerken(r >= 1 ? t.lid.textMatrix(r, 1) : npolidnr, &fout),
                                  QStringLiteral("De poulestaat van lid ") + npolidnr, fout);
        }
    } else {
        Lichttabellen &t = qor::prijzen();
        // Starts at 0, which is what leesprijsduif() gets if vl_afstand() fills in nothing.
        double afstand = 0;
        vl_afstand(npolidnr, afstand);
        TipesAankomst o{t.flexpoul, t.flexklok, shared().lid, shared().klok, shared().duif};
        o.wedvluchtcode = g.wedvluchtcode;
        o.wedvlucht = g.wedvlucht;
        o.losdatum = g.losdatum;
        o.overnachtingen = g.overnachtingen;
        o.afstand = afstand;
        o.nu = QDateTime::currentDateTime();
        o.vraag = vraag;
        uit = leesprijsduif(m_uitlezing, k, o);
        // These messages are recognised by their first word, so rewording them in leesprijsduif()
        // changes how they are shown. The text is cleared afterwards, or the general message box
        // below would show it again.
        if (uit.melding.startsWith(QLatin1String("Controleer"))) {
            msgbox(uit.melding, MsgIcon::Critical, QStringLiteral("Inlezen wedvluchtgegevens"));
            uit.melding.clear();
        }
        // Only a reading that gave a clock row marks the clock as read and has the member's clocks
        // processed.
        if (uit.ok && uit.klokrij > 0) {
            g.klokingelezen = 99;
            (void)klokkenvanlid(Aankomsttabellen{t.flexpoul, t.flexklok, t.flexduif, t.Flexhok}, shared().klok,
                                shared().duif, shared().hok, npolidnr, g.Rekenaar > 0, true);
        }
    }
    if (!uit.melding.isEmpty())
        msgbox(uit.melding);
    if (!uit.overgeslagen.isEmpty())
        msgbox(overgeslagenDuiven(uit.overgeslagen), MsgIcon::Exclamation, QLatin1String(OvergeslagenTitel));
    // The saving has already failed; opslagresultaat() is called with false just to report it with
    // its reason.
    if (!uit.ok)
        (void)opslagresultaat(false, QStringLiteral("De wedvluchtgegevens van lid ") + npolidnr, uit.fout);
    // Done after success and failure alike: the chosen race number is kept, and the race code from
    // the opening of the window is put back.
    g.tipesvluchtnr = nummer;
    g.wedvluchtcode = m_bewaardecode;
    m_status->setStyleSheet(QStringLiteral("background-color: ") + kBlauw + QLatin1Char(';'));
    // A failed save closes the window, so a new attempt begins with a fresh reading.
    if (uit.ok)
        gelezen();
    else
        accept();
}

} // namespace qor::clocks
