/*
 * Turns the text a user types for an amount into cents and keeps a text box on its last accepted
 * amount. getyptBedrag judges the text, geenBedrag explains a refusal, and bedragvakKoppelen ties
 * both to the box's editingFinished signal. No amount is stored beside the box: bedragvak reads it
 * back from the text shown.
 */
#include "platform/windows/bedraginvoer.h"

#include "platform/values.h"
#include "platform/windows/dialogs.h"

#include <QLineEdit>
#include <QPointer>

namespace qor {

bool getyptBedrag(const QString &getypt, qint64 *centen)
{
    // The bound passed either way, 99999999999 cents, is 999.999.999,99 euro.
    return values::centen(getypt, -kMaxBedragCenten, kMaxBedragCenten, centen);
}

void geenBedrag(QWidget *ouder, const QString &getypt)
{
    const QString t = getypt.trimmed();
    // Were "1.250" found Tweeduidig, %2 would be 1250 and %3 would be 1,250. One arg() call fills
    // all three places, so a "%2" in the typed text stays as typed.
    const QString tekst = values::leesBedrag(t) == values::Bedraglezing::Tweeduidig
        ? QStringLiteral("\"%1\" kan %2 euro zijn of %3 euro.\n\nTyp het bedrag zonder punt (%2) of met een komma "
                         "voor de centen (%3).")
              .arg(t, QString(t).remove(QLatin1Char('.')), QString(t).replace(QLatin1Char('.'), QLatin1Char(',')))
        : QStringLiteral("\"%1\" is geen bedrag.\n\nTyp een bedrag in euro's, met een komma voor de centen: "
                         "bijvoorbeeld 12,50 of 1.250,00.")
              .arg(t);
    dialogs().message(ouder, tekst, QStringLiteral("Bedrag invoeren"), MsgIcon::Exclamation);
}

void bedragvakKoppelen(QLineEdit *vak, std::function<QString(qint64)> tonen)
{
    // Shared, because the text must outlive this call and be kept from one signal to the next.
    auto laatste = std::make_shared<QString>(vak->text());
    QObject::connect(vak, &QLineEdit::editingFinished, vak, [vak, tonen, laatste] {
        qint64 c = 0;
        const QString getypt = vak->text();
        if (getyptBedrag(getypt, &c)) {
            *laatste = tonen(c);
            // setText clears the undo history and moves the cursor even when the text is equal.
            if (vak->text() != *laatste)
                vak->setText(*laatste);
            return;
        }
        // Put back before the message: the box losing its focus to the
        // message box does not read the refused text a second time.
        vak->setText(*laatste);
        // The box can be destroyed while the message is open; the pointer is then null.
        QPointer<QLineEdit> zelf(vak);
        geenBedrag(vak->window(), getypt);
        if (!zelf)
            return;
        vak->setFocus();
        vak->selectAll();
    });
}

qint64 bedragvak(const QLineEdit *vak)
{
    return values::centen(vak->text());
}

} // namespace qor
