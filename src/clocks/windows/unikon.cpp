#include "clocks/windows/unikon.h"

#include "basketing/participants.h"
#include "basketing/windows/klokinlezen.h"
#include "clocks/racestore.h"
#include "clocks/unikonreaders.h"
#include "clocks/windows/klokmelding.h"
#include "core/globals.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "core/windows/knop.h"
#include "platform/clock.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"
#include "basketing/poolsheet.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

namespace qor::clocks {

namespace {
const QString kTitel = QStringLiteral("Wedvluchten inlezen!");
}

Unikon::Unikon(int taak, QWidget *parent)
    : QorDialog(QStringLiteral("unikon"), parent), m_taak(taak), m_vluchten(std::make_unique<Grid>())
{
    setWindowTitle(QStringLiteral("UNIKON wedvlucht gegevens inlezen"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    const Globals &g = globals();

    auto *frame = new QGroupBox(QStringLiteral(" [ Communicatie-poort instellen ] "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(8, 8, 250, 56);
    auto *poortLabel = new QLabel(QStringLiteral("Nummer communicatie-poort:"), frame);
    poortLabel->setGeometry(10, 24, 170, 22);
    m_poort = new QLineEdit(QString::number(g.unikonpoort), frame);
    m_poort->setObjectName(QStringLiteral("Text2"));
    m_poort->setGeometry(184, 24, 50, 22);

    auto *via = new QGroupBox(QStringLiteral("[ Inlezen via ] "), this);
    via->setObjectName(QStringLiteral("Frame2"));
    via->setGeometry(266, 8, 250, 56);
    m_direct = new QRadioButton(QStringLiteral("Unikon inkorfantenne"), via);
    m_direct->setObjectName(QStringLiteral("Option5"));
    m_direct->setGeometry(10, 16, 230, 18);
    m_antenne = new QRadioButton(QStringLiteral("Benzing/Atis inkorfantenne "), via);
    m_antenne->setObjectName(QStringLiteral("Option6"));
    m_antenne->setGeometry(10, 34, 230, 18);
    (g.unikonadapter == 2 ? m_antenne : m_direct)->setChecked(true);

    m_start = knop(this, "Command2", QStringLiteral("Start inlezen klok"), QRect(8, 72, 250, 28));
    m_annuleren = knop(this, "Command1", QStringLiteral("Annuleren"), QRect(266, 72, 250, 28));

    m_label = new QLabel(QStringLiteral("Klik op Start inlezen klok! --> Hieronder!!"), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setAutoFillBackground(true);
    m_label->setStyleSheet(QStringLiteral("background-color: #FFC080;"));
    m_label->setGeometry(8, 108, 508, 24);

    Grid &v = *m_vluchten;
    v.setCols(3);
    v.setRows(6);
    v.setFixedRows(1);
    v.setEditable(false);
    const struct {
        const char *kop;
        int breedte;
        int uitlijning;
    } kolommen[] = {{"Vluchtnr.", 1000, int(Qt::AlignRight | Qt::AlignVCenter)},
                    {"Wedvlucht", 3000, int(Qt::AlignLeft | Qt::AlignVCenter)},
                    {"Inkorfdatum", 1200, int(Qt::AlignCenter)}};
    for (int c = 0; c < 3; ++c) {
        v.setTextMatrix(0, c, QString::fromLatin1(kolommen[c].kop));
        v.setColWidth(c, kolommen[c].breedte);
        v.setColAlignment(c, kolommen[c].uitlijning);
    }
    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("Flexvluchten"));
    m_view->setGrid(&v);
    m_view->setRowSelection(true);
    m_view->setGeometry(8, 140, 508, 150);

    m_voortgang = new QProgressBar(this);
    m_voortgang->setObjectName(QStringLiteral("ProgressBar"));
    m_voortgang->setRange(0, 750);
    m_voortgang->setValue(0);
    m_voortgang->setGeometry(0, 298, 524, 16);

    connect(m_poort, &QLineEdit::textChanged, this, [](const QString &tekst) {
        globals().unikonpoort = qint16(std::clamp<qint64>(values::ValInt(tekst), -32768, 32767));
    });
    connect(m_direct, &QRadioButton::toggled, this, [](bool aan) {
        if (aan)
            globals().unikonadapter = 1;
    });
    connect(m_antenne, &QRadioButton::toggled, this, [](bool aan) {
        if (aan)
            globals().unikonadapter = 2;
    });
    connect(m_start, &QPushButton::clicked, this, &Unikon::start);
    connect(m_annuleren, &QPushButton::clicked, this, &Unikon::annuleren);
    // A click on a race, or Enter on it, chooses it.
    connect(m_view, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &i) { kiezen(m_view->gridModel()->toGridRow(i.row())); });
    connect(m_view, &QAbstractItemView::activated, this,
            [this](const QModelIndex &i) { kiezen(m_view->gridModel()->toGridRow(i.row())); });
    posities_bewaren();
}

Unikon::~Unikon()
{
    m_view->setGrid(nullptr);
}

void Unikon::reject()
{
    if (m_bezig) {
        m_afbreken = true;
        return;
    }
    annuleren();
}

void Unikon::annuleren()
{
    if (m_bezig) {
        m_afbreken = true;
        return;
    }
    inlezenAfgebroken(m_taak);
    QorDialog::reject();
}

void Unikon::bezig(bool aan)
{
    m_bezig = aan;
    m_start->setEnabled(!aan);
    m_poort->setEnabled(!aan);
    m_direct->setEnabled(!aan);
    m_antenne->setEnabled(!aan);
    m_view->setEnabled(!aan);
    if (aan)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void Unikon::start()
{
    if (m_bezig)
        return;
    Globals &g = globals();
    m_blok = UnikonBlok{};
    vluchtenTonen();
    auto poort = maakSeriePoort();
    Verbinding v(*poort);
    v.timeoutsec = 5;
    v.melder = toonMelding;
    v.voortgang = [this](int waarde) { m_voortgang->setValue(waarde); };
    v.afbreken = [this] { return m_afbreken; };
    m_afbreken = false;
    m_voortgang->setValue(0);
    bezig(true);
    const UnikonUitlezing u = unikonUitlezen(v, int(values::ValInt(m_poort->text())), m_antenne->isChecked(),
                                             Clock::currentDate().year());
    bezig(false);
    m_blok = u.blok;
    QApplication::beep();
    m_label->setText(QStringLiteral("Klik met de muis op de gewenste wedvlucht!!"));
    m_label->setStyleSheet(QStringLiteral("background-color: #FFFF00;"));
    g.klokingelezen = 99;
    vluchtenTonen();
    if (m_vluchten->rows() > 1) {
        m_view->setFocus();
        m_view->setCurrentIndex(m_view->gridModel()->index(0, 0));
    }
}

void Unikon::vluchtenTonen()
{
    Grid &v = *m_vluchten;
    const QList<UnikonVlucht> lijst = unikonVluchten(m_blok);
    v.setRows(1);
    v.setRows(std::max<int>(6, int(lijst.size()) + 1));
    for (int i = 0; i < lijst.size(); ++i) {
        v.setTextMatrix(i + 1, 0, lijst[i].nummer);
        v.setTextMatrix(i + 1, 1, lijst[i].tekst);
        v.setTextMatrix(i + 1, 2, lijst[i].datum);
    }
}

void Unikon::kiezen(int rij)
{
    if (m_bezig || rij < 1)
        return;
    Globals &g = globals();
    SharedObjects &s = shared();
    const int vluchtnr = int(values::ValInt(m_vluchten->textMatrix(rij, 0)));
    const UnikonVluchtkeuze k = unikonKeuze(m_blok, vluchtnr);
    if (k.gevonden() && !k.afgedrukt()) {
        const QString vlucht = (m_vluchten->textMatrix(rij, 0) + QLatin1Char(' ') + m_vluchten->textMatrix(rij, 1)).trimmed();
        msgbox(QStringLiteral("Inkorfstaat van wedvlucht: ") + vlucht + QStringLiteral(" is nog niet afgedrukt\r\n\r\n")
                   + QStringLiteral("S.V.P. Eerst een inkorfstaat afdrukken!"),
               MsgIcon::Critical, QStringLiteral("Inkorfstaat afdrukken"));
        return;
    }
    if (k.duiven.isEmpty()) {
        msgbox(QStringLiteral("Er zijn geen duiven voor wedvlucht: ") + QLatin1Char(' ') + QString::number(vluchtnr)
                   + QStringLiteral(" in de module"),
               MsgIcon::Critical, kTitel);
        return;
    }
    g.klokingelezen = 99;
    // Nothing of the clock is stored for a member the program does not know.
    s.lid.setIndex(QStringLiteral("NPO-lidnr"));
    if (s.lid.seek(k.lidnr) != 0) {
        msgbox(tekst::unikonOnbekendLid(k.lidnr), MsgIcon::Critical, QLatin1String(tekst::OnbekendLidTitel));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Unikonopslag opslag{s.lid, s.klok, s.duif};
    const bool korf = !g.wedvluchtcode.startsWith(QLatin1Char('N'), Qt::CaseInsensitive);
    bool gelukt = false;
    if (m_taak == 1) {
        Inkorftabellen &t = voorinput();
        const int lidr = lidrij(t.lid, k.lidnr);
        if (lidr >= 1)
            t.lid.setCurrent(lidr, t.lid.col());
        const Koppelbijwerking kb = koppeltabel_bijwerken(s.hok, k.lidnr, k.duiven, korf);
        if (opslagresultaat(kb.ok, QStringLiteral("De koppeltabel van de klok"), kb.fout)) {
            const Unikonuitkomst u = UNIKONlezen(k.lidnr, k.kop, k.poulelijsten, k.duiven, t, opslag, toonMelding);
            if (u.retc == 0 && opslagresultaat(u.fout.isEmpty(), QStringLiteral("De wedvlucht van de klok"), u.fout)) {
                QString fout;
                gelukt = opslagresultaat(poulebriefbijwerken(k.lidnr, &fout), QStringLiteral("De poulestaat"), fout);
            }
        }
    } else {
        Lichttabellen &t = prijzen();
        const Koppelbijwerking kb = koppeltabel_bijwerken(s.hok, k.lidnr, k.duiven, korf);
        if (opslagresultaat(kb.ok, QStringLiteral("De koppeltabel van de klok"), kb.fout)) {
            const Unikonprijzen p = unikonprijzen(k.lidnr, k.kop, k.duiven, false, t, opslag, toonMelding);
            gelukt = p.uitkomst.gelezen;
            (void)opslagresultaat(p.uitkomst.fout.isEmpty(), QStringLiteral("De wedvlucht van de klok"), p.uitkomst.fout);
            if (!p.lid.isEmpty())
                (void)klokkenvanlid({t.flexpoul, t.flexklok, t.flexduif, t.Flexhok}, s.klok, s.duif, s.hok, p.lid,
                                    g.Rekenaar > 0, true);
        }
    }
    QApplication::restoreOverrideCursor();
    if (!gelukt)
        return;   // the message said why; the user may choose again or cancel
    m_ingelezen = true;
    accept();
}

} // namespace qor::clocks
