#include "clocks/windows/atis.h"

#include "basketing/participants.h"
#include "basketing/poolsheet.h"
#include "basketing/tasktables.h"
#include "basketing/windows/klokinlezen.h"
#include "clocks/atisreaders.h"
#include "clocks/racestore.h"
#include "clocks/unikonreaders.h"
#include "clocks/windows/klokmelding.h"
#include "core/globals.h"
#include "core/shared.h"
#include "core/windows/knop.h"
#include "platform/clock.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "platform/windows/gridview.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>

namespace qor::clocks {

namespace {

QRadioButton *keuze(QWidget *ouder, const char *naam, const QString &tekst, const QRect &plek)
{
    auto *b = new QRadioButton(tekst, ouder);
    b->setObjectName(QLatin1String(naam));
    b->setGeometry(plek);
    return b;
}

int racejaar()
{
    const Globals &g = globals();
    return g.losdatum.isValid() ? g.losdatum.date().year() : Clock::currentDate().year();
}

} // namespace

Atis::Atis(int taak, QWidget *parent)
    : QorDialog(QStringLiteral("Atis"), parent), m_taak(taak), m_vluchten(std::make_unique<Grid>())
{
    setWindowTitle(QStringLiteral("Atis/Benzing systeem wedvlucht gegevens inlezen"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    const Globals &g = globals();

    auto *frame = new QGroupBox(QStringLiteral(" [ Communicatie-poort instellen ] "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(8, 8, 250, 56);
    auto *poortLabel = new QLabel(QStringLiteral("Nummer communicatie-poort:"), frame);
    poortLabel->setGeometry(10, 24, 170, 22);
    m_poort = new QLineEdit(QString::number(g.atispoort), frame);
    m_poort->setObjectName(QStringLiteral("Text2"));
    m_poort->setGeometry(184, 24, 50, 22);

    auto *via = new QGroupBox(QStringLiteral("Inlezen / zenden via"), this);
    via->setObjectName(QStringLiteral("Frame2"));
    via->setGeometry(266, 8, 250, 56);
    m_atisAntenne = keuze(via, "Option7", QStringLiteral("ATIS/Benzing antenne"), QRect(10, 24, 230, 20));
    // The Tipes node is never offered; it is in force only when the setting
    // holds it.
    m_tipesNode = keuze(via, "Option8", QStringLiteral("TIPES antenne/knoot"), QRect(10, 24, 230, 20));
    m_tipesNode->hide();
    m_tipesNode->setEnabled(false);
    (g.atisadapter == 2 ? m_tipesNode : m_atisAntenne)->setChecked(true);

    auto *poulen = new QGroupBox(QStringLiteral("Poullijsten inlezen"), this);
    poulen->setObjectName(QStringLiteral("Frame3"));
    poulen->setGeometry(8, 70, 508, 48);
    m_poulenWel = keuze(poulen, "Option5", QStringLiteral("Wel  inlezen"), QRect(10, 20, 200, 20));
    m_poulenNiet = keuze(poulen, "Option6", QStringLiteral("Niet inlezen"), QRect(258, 20, 200, 20));
    (g.atispoulen == 2 ? m_poulenNiet : m_poulenWel)->setChecked(true);

    m_start = knop(this, "Command2", QStringLiteral("Start inlezen klok"), QRect(8, 126, 250, 28));
    m_annuleren = knop(this, "Command1", QStringLiteral("Annuleren"), QRect(266, 126, 250, 28));

    m_label = new QLabel(QStringLiteral("Klik op Start inlezen klok! --> Hieronder!!"), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setAutoFillBackground(true);
    m_label->setStyleSheet(QStringLiteral("background-color: #FFE0C0;"));
    m_label->setGeometry(8, 162, 508, 24);

    Grid &v = *m_vluchten;
    v.setCols(3);
    v.setRows(6);
    v.setFixedRows(1);
    v.setEditable(false);
    const struct {
        const char *kop;
        int breedte;
        int uitlijning;
    } kolommen[] = {{"Vluchtnr.", 1200, int(Qt::AlignRight | Qt::AlignVCenter)},
                    {"wedvlucht", 3200, int(Qt::AlignLeft | Qt::AlignVCenter)},
                    {"Inkorfdatum", 1000, int(Qt::AlignCenter)}};
    for (int c = 0; c < 3; ++c) {
        v.setTextMatrix(0, c, QString::fromLatin1(kolommen[c].kop));
        v.setColWidth(c, kolommen[c].breedte);
        v.setColAlignment(c, kolommen[c].uitlijning);
    }
    m_view = new GridView(this);
    m_view->setObjectName(QStringLiteral("Flexvluchten"));
    m_view->setGrid(&v);
    m_view->setRowSelection(true);
    m_view->setGeometry(8, 194, 508, 150);

    m_voortgang = new QProgressBar(this);
    m_voortgang->setObjectName(QStringLiteral("ProgressBar"));
    m_voortgang->setRange(0, 750);
    m_voortgang->setValue(0);
    m_voortgang->setGeometry(0, 352, 524, 16);

    connect(m_poort, &QLineEdit::textChanged, this, [](const QString &tekst) {
        globals().atispoort = qint16(std::clamp<qint64>(values::ValInt(tekst), -32768, 32767));
    });
    connect(m_atisAntenne, &QRadioButton::toggled, this, [](bool aan) {
        if (aan)
            globals().atisadapter = 1;
    });
    connect(m_poulenWel, &QRadioButton::toggled, this, [](bool aan) { globals().atispoulen = aan ? 1 : 2; });
    connect(m_start, &QPushButton::clicked, this, &Atis::start);
    connect(m_annuleren, &QPushButton::clicked, this, &Atis::annuleren);
    // A click on a race, or Enter on it, chooses it.
    connect(m_view, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &i) { kiezen(m_view->gridModel()->toGridRow(i.row())); });
    connect(m_view, &QAbstractItemView::activated, this,
            [this](const QModelIndex &i) { kiezen(m_view->gridModel()->toGridRow(i.row())); });
    resize(524, 368);
    posities_bewaren();
}

Atis::~Atis()
{
    m_view->setGrid(nullptr);
}

void Atis::reject()
{
    if (m_bezig) {
        m_afbreken = true;
        return;
    }
    annuleren();
}

void Atis::annuleren()
{
    if (m_bezig) {
        m_afbreken = true;
        return;
    }
    inlezenAfgebroken(m_taak);
    QorDialog::reject();
}

void Atis::bezig(bool aan)
{
    m_bezig = aan;
    for (QWidget *w : std::initializer_list<QWidget *>{m_start, m_poort, m_poulenWel, m_poulenNiet, m_view})
        w->setEnabled(!aan);
    if (aan) {
        m_afbreken = false;
        m_voortgang->setValue(0);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        m_voortgang->setValue(0);
        QApplication::restoreOverrideCursor();
    }
}

Verbinding Atis::verbinding(Poort &poort)
{
    Verbinding v(poort);
    v.timeoutsec = 5;
    v.melder = toonMelding;
    v.voortgang = [this](int waarde) { m_voortgang->setValue(waarde); };
    v.afbreken = [this] { return m_afbreken; };
    return v;
}

void Atis::start()
{
    if (m_bezig)
        return;
    m_uitlezing = AtisUitlezing{};
    vluchtenTonen();
    auto poort = maakSeriePoort();
    Verbinding v = verbinding(*poort);
    m_label->setText(QStringLiteral("Bezig met duiven inlezen"));
    bezig(true);
    AtisUitlezing u = atisUitlezen(v, int(values::ValInt(m_poort->text())), m_tipesNode->isChecked());
    bezig(false);
    if (!u.ok()) {
        m_label->setText(QStringLiteral("Klik op Start inlezen klok! --> Hieronder!!"));
        return;
    }
    // Nothing of a clock whose member the program does not know is listed.
    const QString lidnr = atis::lidnummer(u.basisdata);
    RecordStore &lid = shared().lid;
    lid.setIndex(QStringLiteral("NPO-lidnr"));
    if (lid.seek(lidnr) != 0) {
        msgbox(QStringLiteral("deelnemmer met NPOnr.: ") + lidnr + QStringLiteral(" niet in het ledenbestand!!\r\n")
                   + QStringLiteral("gegevens van deelnemer eerst invoeren!"),
               MsgIcon::Critical, QLatin1String(tekst::OnbekendLidTitel));
        return;
    }
    m_uitlezing = std::move(u);
    globals().klokingelezen = 99;
    QApplication::beep();
    m_label->setText(QStringLiteral("Klik met de muis op de gewenste wedvlucht!!"));
    m_label->setStyleSheet(QStringLiteral("background-color: #FFFF00;"));
    vluchtenTonen();
    if (m_vluchten->rows() > 1 && !m_vluchten->textMatrix(1, 0).isEmpty()) {
        m_view->setFocus();
        m_view->setCurrentIndex(m_view->gridModel()->index(0, 0));
    }
}

void Atis::vluchtenTonen()
{
    Grid &v = *m_vluchten;
    const QList<AtisVlucht> lijst = atisVluchten(m_uitlezing.duiven, m_uitlezing.atistype, shared().flexprog);
    v.setRows(1);
    v.setRows(std::max<int>(6, int(lijst.size()) + 1));
    for (int i = 0; i < lijst.size(); ++i) {
        v.setTextMatrix(i + 1, 0, lijst[i].nummer);
        v.setTextMatrix(i + 1, 1, lijst[i].tekst);
        v.setTextMatrix(i + 1, 2, lijst[i].datum.isValid() ? values::Format(lijst[i].datum, QStringLiteral(" ddd, dd/mm"))
                                                            : QString());
    }
}

void Atis::kiezen(int rij)
{
    // An empty row chooses nothing.
    if (m_bezig || rij < 1 || rij >= m_vluchten->rows() || m_vluchten->textMatrix(rij, 0).trimmed().isEmpty())
        return;
    Globals &g = globals();
    SharedObjects &s = shared();
    Atisvlucht vlucht;
    vlucht.atisnr = int(values::ValInt(m_vluchten->textMatrix(rij, 0)));
    vlucht.basisdata = m_uitlezing.basisdata;
    vlucht.atistype = m_uitlezing.atistype;
    vlucht.duiven = m_uitlezing.duiven;
    const int jaar = racejaar();
    const QDateTime zetdatum = atis::systeemtijd(vlucht.basisdata, 47, jaar);
    const Atisopslag opslag{s.lid, s.klok, s.duif};
    const QString lidnr = atis::lidnummer(vlucht.basisdata);
    bool gelukt = false;
    if (m_taak == 1) {
        if (m_poulenWel->isChecked()) {
            // The pool lists come first: a read that breaks off stores nothing.
            auto poort = maakSeriePoort();
            Verbinding v = verbinding(*poort);
            m_label->setText(QStringLiteral("Inlezen poulegegevens!"));
            bezig(true);
            const AtisPoulelijsten p = atisPoulelijsten(v, int(values::ValInt(m_poort->text())),
                                                        m_tipesNode->isChecked(), vlucht.atistype, vlucht.atisnr);
            bezig(false);
            if (p.uitkomst != Uitkomst::Ok) {
                m_label->setText(QStringLiteral("Klik met de muis op de gewenste wedvlucht!!"));
                return;
            }
            vlucht.poulelijsten = p.lijsten;
        }
        Inkorftabellen &t = voorinput();
        const int lidr = lidrij(t.lid, lidnr);
        if (lidr >= 1)
            t.lid.setCurrent(lidr, t.lid.col());
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const Atisuitkomst u = atislezen(vlucht, zetdatum, t, opslag, toonMelding);
        QApplication::restoreOverrideCursor();
        if (u.gelezen || !u.fout.isEmpty())
            gelukt = opslagresultaat(u.fout.isEmpty(), QStringLiteral("De wedvlucht van de klok"), u.fout);
        if (gelukt) {
            QString fout;
            gelukt = opslagresultaat(poulebriefbijwerken(lidnr, &fout), QStringLiteral("De poulestaat"), fout);
        }
    } else {
        Lichttabellen &t = prijzen();
        const QDateTime klokStop = atis::systeemtijd(vlucht.basisdata, 59, jaar);
        const QDateTime stoptijd = atis::systeemtijd(vlucht.basisdata, 71, jaar);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const Atisuitkomst u = atisprijzen(vlucht, zetdatum, klokStop, stoptijd, t, opslag, toonMelding);
        QApplication::restoreOverrideCursor();
        if (u.gelezen || !u.fout.isEmpty())
            gelukt = opslagresultaat(u.fout.isEmpty(), QStringLiteral("De wedvlucht van de klok"), u.fout);
        if (!u.lid.isEmpty())
            (void)klokkenvanlid({t.flexpoul, t.flexklok, t.flexduif, t.Flexhok}, s.klok, s.duif, s.hok, u.lid,
                                g.Rekenaar > 0, true);
        // A member who is not in this race gives nothing to read: the
        // window closes as after a read.
        gelukt = gelukt || u.lid.isEmpty();
    }
    if (!gelukt)
        return;   // the message said why; the user may choose again or cancel
    g.wedvluchtcode.clear();
    m_ingelezen = true;
    accept();
}

} // namespace qor::clocks
