/*
 * Gathers the lines about what a command wrote and passes them on together. A static pointer holds
 * the innermost living Opdracht; toevoegen() adds to its list, or says the line at once when there
 * is none. Each Opdracht remembers the one around it, so they form a stack and must end in the
 * reverse order of their start.
 */
#include "platform/uitkomst.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

namespace qor::uitkomst {

namespace {

Q_LOGGING_CATEGORY(lcUitkomst, "qor.uitkomst")

Opdracht *&huidige()
{
    static Opdracht *opdracht = nullptr;
    return opdracht;
}

std::function<void(const QString &)> &melder()
{
    static std::function<void(const QString &)> m;
    return m;
}

void zeggen(const QString &tekst)
{
    qCInfo(lcUitkomst).noquote() << tekst;
    if (melder())
        melder()(tekst);
}

} // namespace

void toevoegen(const QString &tekst)
{
    if (Opdracht *o = huidige())
        o->m_regels << tekst;
    else
        zeggen(tekst);
}

// intrekken() finds a line again by building this same text, so both calls need the path spelled
// alike.
QString geschrevenRegel(const QString &pad, bool vervangen)
{
    return (vervangen ? QStringLiteral("Opnieuw geschreven (de vorige afdruk is vervangen): ")
                      : QStringLiteral("Geschreven: "))
        + QDir::toNativeSeparators(pad);
}

void geschreven(const QString &pad, bool vervangen)
{
    toevoegen(geschrevenRegel(pad, vervangen));
}

void niets(const QString &wat, const QString &reden, const QString &pad)
{
    QString tekst = QStringLiteral("%1 is niet geschreven: %2").arg(wat, reden);
    // A reason that brings its own end mark keeps it; "geen gegevens" gets a full stop.
    if (!tekst.endsWith(QLatin1Char('.')) && !tekst.endsWith(QLatin1Char('!')) && !tekst.endsWith(QLatin1Char('?')))
        tekst += QLatin1Char('.');
    if (!pad.isEmpty() && QFileInfo::exists(pad))
        tekst += QStringLiteral(" Het bestand %1 is van een eerdere afdruk.").arg(QDir::toNativeSeparators(pad));
    toevoegen(tekst);
}

void regel(const QString &tekst)
{
    toevoegen(tekst);
}

void intrekken(const QString &pad)
{
    Opdracht *o = huidige();
    if (!o)
        return;
    // The caller does not say which of the two wordings was used, so both are tried, in the
    // innermost command only.
    const QString nieuw = geschrevenRegel(pad, false), vervangen = geschrevenRegel(pad, true);
    o->m_regels.removeIf([&](const QString &r) { return r.startsWith(nieuw) || r.startsWith(vervangen); });
}

Opdracht::Opdracht()
    : m_buiten(huidige())
{
    huidige() = this;
}

Opdracht::~Opdracht()
{
    // Put back first, so a line added while these are being said does not land in the object that
    // is ending.
    huidige() = m_buiten;
    if (m_regels.isEmpty())
        return;
    if (m_buiten)
        m_buiten->m_regels << m_regels;
    else
        zeggen(m_regels.join(QLatin1Char('\n')));
}

QString Opdracht::afsluiten(const QString &slot)
{
    // Emptying the list here keeps the destructor from saying the same lines again.
    const QStringList regels = std::exchange(m_regels, {});
    for (const QString &r : regels)
        qCInfo(lcUitkomst).noquote() << r;
    if (regels.isEmpty())
        return slot;
    return slot + (slot.isEmpty() ? QString() : QStringLiteral("\n\n")) + regels.join(QLatin1Char('\n'));
}

void setMelder(std::function<void(const QString &)> m)
{
    melder() = std::move(m);
}

} // namespace qor::uitkomst
