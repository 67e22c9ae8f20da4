// The register's commands that hand the pigeon table on: the upload to the
// Zezaridov service and the loft list.

#include "members/windows/hokring.h"

#include "members/hoklijst.h"
#include "members/hokringen.h"
#include "core/windows/frmmain.h"
#include "members/windows/hoklijstprinten.h"
#include "members/zezaridov.h"
#include "platform/windows/dialogs.h"

#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QThread>

namespace qor {

using namespace hokringen;

// The document name is made from the trimmed member number and serves twice: afdrukbestemming gets
// it before printing, and a false answer there ends the command with nothing printed;
// afdrukresultaat gets it with the outcome.
void Hokring::printHoklijst()
{
    const QString document = hoklijst::documentnaam(lidnr().trimmed());
    if (!afdrukbestemming(this, document))
        return;
    afdrukresultaat(qor::printHoklijst(m_flexhok, lidnr(), lidnaam()), document);
}

void Hokring::zezaridovVersturen()
{
    // The event loop further down keeps the window working during a send, so the command can be
    // given again; the flag stops a second run from starting inside the first.
    if (m_uploadBezig)
        return;
    const QString adres = zezaridov::interfaceadres();
    // Checked before the busy flag is set, so this return has no flag to clear.
    if (!http::isHttpUrl(QUrl(adres))) {
        msgbox(QStringLiteral("Het adres van de Zezaridov-dienst is niet ingesteld of ongeldig."), MsgIcon::Critical);
        return;
    }
    m_uploadBezig = true;
    // The window can be destroyed while the event loop runs. self then becomes null, and it is
    // tested before members are touched again.
    QPointer<Hokring> self(this);
    const QString sleutel = zezaridov::toegangssleutel();
    const http::Opties opties = zezaridov::verzendopties();
    int pogingen = 0, mislukt = 0;
    // The rows are read when they are reached: the user may go on working.
    for (int r = 1; self && r < m_flexhok.rows(); ++r) {
        zezaridov::Duif d;
        d.lid = m_flexhok.textMatrix(r, kLid);
        d.land = m_flexhok.textMatrix(r, kLand);
        d.jaar = m_flexhok.textMatrix(r, kJaar);
        d.ring = m_flexhok.textMatrix(r, kRing);
        d.datum = m_flexhok.textMatrix(r, kDatumVaccin);
        d.chip = m_flexhok.textMatrix(r, kChip);
        d.geslacht = m_flexhok.textMatrix(r, kMV);
        const QString nr = QStringLiteral("duifnr: ") + QString::number(r);
        if (!zezaridov::entdatumGeldig(d.datum)) {
            m_aantal->setText(nr + QStringLiteral(" Entdatum ongeldig!!"));
        } else {
            // Rows with a refused vaccination date are not counted: ten rows with two bad dates
            // and one failed send end in "1 van de 8".
            ++pogingen;
            http::Antwoord antwoord;
            // The lambda writes to locals by reference, so wait() must return before antwoord is
            // read or this scope is left.
            QThread *draad = QThread::create([&] { antwoord = zezaridov::verstuur(adres, d, sleutel, opties); });
            QEventLoop loop;
            // The signal comes from the worker thread and is queued for this one, so a send that
            // finishes before exec() still ends the loop.
            QObject::connect(draad, &QThread::finished, &loop, &QEventLoop::quit);
            draad->start();
            loop.exec();
            draad->wait();
            delete draad;
            if (!self)
                return;
            if (antwoord.gelukt()) {
                m_aantal->setText(nr + QStringLiteral(" is verstuurd! Code= OK"));
            } else {
                ++mislukt;
                // A status of 0 adds nothing to the text; 404, for example, adds " (404)".
                m_aantal->setText(nr + QStringLiteral(" is niet verstuurd! Code= NOK")
                                  + (antwoord.status ? QStringLiteral(" (") + QString::number(antwoord.status)
                                                           + QLatin1Char(')')
                                                     : QString()));
            }
        }
        wachten(400);
    }
    if (!self)
        return;
    m_uploadBezig = false;
    toonAantal();
    if (mislukt > 0)
        msgbox(QString::number(mislukt) + QStringLiteral(" van de ") + QString::number(pogingen)
                   + QStringLiteral(" duiven zijn niet door Zezaridov aangenomen."),
               MsgIcon::Exclamation);
}

} // namespace qor
