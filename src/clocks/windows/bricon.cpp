#include "clocks/windows/bricon.h"

#include "basketing/participants.h"
#include "basketing/windows/klokinlezen.h"
#include "clocks/bricon.h"
#include "clocks/racestore.h"
#include "clocks/windows/klokmelding.h"
#include "core/globals.h"
#include "core/shared.h"
#include "basketing/tasktables.h"
#include "core/windows/knop.h"
#include "platform/values.h"
#include "platform/windows/dialogs.h"
#include "basketing/poolsheet.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

namespace qor::clocks {

Bricon::Bricon(int taak, QWidget *parent) : QorDialog(QStringLiteral("bricon"), parent), m_taak(taak)
{
    setWindowTitle(QStringLiteral("Wedvluchtgegevens Bricon inlezen"));
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    auto *frame = new QGroupBox(QStringLiteral(" [ Communicatie-poort instellen ] "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(8, 8, 300, 56);
    auto *label = new QLabel(QStringLiteral("Nummer communicatie-poort: "), frame);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(10, 24, 190, 22);
    m_poort = new QLineEdit(QString::number(globals().briconpoort), frame);
    m_poort->setObjectName(QStringLiteral("Text1"));
    m_poort->setGeometry(204, 24, 60, 22);

    m_start = knop(this, "Command1", QStringLiteral("Start inlezen klok"), QRect(8, 72, 146, 28));
    m_annuleren = knop(this, "Command2", QStringLiteral("Annuleren"), QRect(162, 72, 146, 28));
    m_voortgang = new QProgressBar(this);
    m_voortgang->setObjectName(QStringLiteral("ProgressBar"));
    m_voortgang->setRange(0, 750);
    m_voortgang->setGeometry(8, 108, 300, 16);
    m_status = new QLabel(QStringLiteral("Klik op Start om het inlezen te starten!"), this);
    m_status->setObjectName(QStringLiteral("StatusBar"));
    m_status->setGeometry(0, 130, 316, 20);

    connect(m_poort, &QLineEdit::textChanged, this, [](const QString &tekst) {
        globals().briconpoort = qint16(std::clamp<qint64>(values::ValInt(tekst), -32768, 32767));
    });
    connect(m_start, &QPushButton::clicked, this, &Bricon::start);
    connect(m_annuleren, &QPushButton::clicked, this, &Bricon::annuleren);
    posities_bewaren();
}

void Bricon::reject()
{
    if (m_bezig) {
        m_afbreken = true;
        return;
    }
    annuleren();
}

void Bricon::annuleren()
{
    if (m_bezig) {
        m_afbreken = true;
        return;
    }
    inlezenAfgebroken(m_taak);
    QorDialog::reject();
}

void Bricon::bezig(bool aan)
{
    m_bezig = aan;
    m_start->setEnabled(!aan);
    m_poort->setEnabled(!aan);
    if (aan)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void Bricon::start()
{
    if (m_bezig)
        return;
    Globals &g = globals();
    SharedObjects &s = shared();
    auto poort = maakSeriePoort();
    Verbinding v(*poort);
    v.melder = toonMelding;
    v.voortgang = [this](int waarde) { m_voortgang->setValue(waarde); };
    v.afbreken = [this] { return m_afbreken; };
    m_afbreken = false;
    m_voortgang->setValue(0);
    m_status->setText(QStringLiteral("Gegevens liefhebber worden nu ingelezen!"));
    bezig(true);
    const BriconUitlezing u = briconUitlezen(v, int(values::ValInt(m_poort->text())), s.lid);
    bezig(false);
    m_voortgang->setValue(0);
    if (u.uitkomst != Uitkomst::Ok || u.gestopt) {
        m_status->setText(QStringLiteral("Klik op Start om het inlezen te starten!"));
        return;
    }
    g.klokingelezen = 99;

    const QString vlucht = u.vlucht();
    if (vlucht.left(3) != g.wedvluchtcode.left(3)
        && !askYesNoDefaultNo(QStringLiteral("U bent bezig met wedvlucht: ") + g.wedvluchtcode + QLatin1Char('-')
                         + g.wedvlucht.trimmed() + QStringLiteral("\r\n\r\nUit de klok wordt wedvlucht: ") + vlucht
                         + QStringLiteral(" ingelezen.\r\n\r\nDoorgaan??"),
                     QStringLiteral("Wedvluchtcodes kloppen niet!!"), MsgIcon::None))
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Briconopslag opslag{s.lid, s.klok, s.duif};
    const QString lidnr = u.lid.lidnr;
    Briconuitkomst b;
    bool gelukt = false;
    if (m_taak == 1) {
        Inkorftabellen &t = voorinput();
        const int r = lidrij(t.lid, lidnr);
        if (r >= 1)
            t.lid.setCurrent(r, t.lid.col());
        b = briconlezen(u.data, lidnr, t, opslag);
        if (opslagresultaat(b.ok, QStringLiteral("De wedvlucht van de klok"), b.fout)) {
            QString fout;
            gelukt = opslagresultaat(poulebriefbijwerken(lidnr, &fout), QStringLiteral("De poulestaat"), fout);
        }
    } else {
        Lichttabellen &t = prijzen();
        b = briconprijzen(u.data, lidnr, opslag);
        gelukt = opslagresultaat(b.ok, QStringLiteral("De wedvlucht van de klok"), b.fout);
        (void)klokkenvanlid({t.flexpoul, t.flexklok, t.flexduif, t.Flexhok}, s.klok, s.duif, s.hok, lidnr,
                            g.Rekenaar > 0, true);
    }
    QApplication::restoreOverrideCursor();
    if (!b.overgeslagenRingen.isEmpty())
        msgbox(overgeslagenDuiven(b.overgeslagenRingen), MsgIcon::Exclamation, QLatin1String(OvergeslagenTitel));
    if (!gelukt)
        return;
    m_ingelezen = true;
    accept();
}

} // namespace qor::clocks
