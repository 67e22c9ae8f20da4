#include "platform/windows/toetsweigering.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <optional>

namespace qor {

namespace {

// QLineEdit's length when nothing bounds it.
constexpr int kOnbegrensd = 32767;

// The places of an input mask (Qt's notation) that take a character, as
// their mask characters; literals and case switches left out.
QString maskPlaatsen(const QString &masker)
{
    QString uit;
    static const QString plaatsen = QStringLiteral("AaNnXx90Dd#HhBb");
    for (int i = 0; i < masker.size(); ++i) {
        const QChar c = masker.at(i);
        if (c == QLatin1Char(';'))
            break;   // the blank character follows
        if (c == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (plaatsen.contains(c))
            uit += c;
    }
    return uit;
}

// A beep, and the tip saying why under the field once the key is done: a
// tip shown while the key still travels is taken down by it.
void weigeren(QLineEdit *veld, const QString &tekst)
{
    QApplication::beep();
    QTimer::singleShot(0, veld, [veld = QPointer<QLineEdit>(veld), tekst] {
        if (veld && veld->isVisible())
            QToolTip::showText(veld->mapToGlobal(QPoint(0, veld->height())), tekst, veld);
    });
}

// The field takes digits only: its mask has no other places, its validator
// or spin box reads whole numbers.
bool alleenCijfers(const QLineEdit *veld, const QWidget *eigenaar)
{
    if (qobject_cast<const QDoubleSpinBox *>(eigenaar))
        return false;
    if (qobject_cast<const QAbstractSpinBox *>(eigenaar))
        return true;
    if (!veld->inputMask().isEmpty()) {
        const QString plaatsen = maskPlaatsen(veld->inputMask());
        return !plaatsen.isEmpty() && std::all_of(plaatsen.begin(), plaatsen.end(), [](QChar c) {
            return QStringLiteral("90Dd#").contains(c);
        });
    }
    return qobject_cast<const QIntValidator *>(veld->validator()) != nullptr;
}

// The field has a rule that may keep a key out.
bool begrensd(const QLineEdit *veld)
{
    return !veld->inputMask().isEmpty() || veld->validator() || veld->maxLength() < kOnbegrensd;
}

// A key that would type a character: shown text, no command modifier.
bool typtTeken(const QKeyEvent *toets)
{
    if (toets->text().size() != 1 || !toets->text().at(0).isPrint())
        return false;
    return !(toets->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

class Toetswacht : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && teLangGeplakt(object, static_cast<QKeyEvent *>(event)))
            return true;
        if (event->type() == QEvent::KeyPress)
            aangeslagen(object, static_cast<QKeyEvent *>(event));
        else if (event->type() == QEvent::KeyRelease)
            losgelaten(static_cast<QKeyEvent *>(event));
        return false;
    }

private:
    // The field a key pressed on `object` types into, with the control
    // that owns it (a spin box), when it is one the watch looks after.
    static std::pair<QLineEdit *, QWidget *> veldVan(QObject *object)
    {
        if (auto *box = qobject_cast<QAbstractSpinBox *>(object))
            return {box->findChild<QLineEdit *>(), box};
        auto *veld = qobject_cast<QLineEdit *>(object);
        if (veld && qobject_cast<QAbstractSpinBox *>(veld->parentWidget()))
            return {};
        return {veld, veld};
    }

    // A paste that does not fit a field bounded by its length is kept out
    // whole, and said: the line edit would take its first characters only,
    // and a number cut to fit (a ring) is another number.
    static bool teLangGeplakt(QObject *object, const QKeyEvent *toets)
    {
        if (!toets->matches(QKeySequence::Paste))
            return false;
        const auto [veld, eigenaar] = veldVan(object);
        if (!veld || veld->isReadOnly() || !veld->isEnabled() || !veld->inputMask().isEmpty()
            || veld->maxLength() >= kOnbegrensd)
            return false;
        const QClipboard *klembord = QGuiApplication::clipboard();
        const QString geplakt = klembord ? klembord->text() : QString();
        if (veld->text().size() - veld->selectedText().size() + geplakt.size() <= veld->maxLength())
            return false;
        weigeren(veld, QStringLiteral("Wat u plakt past niet in dit veld: er kunnen ten hoogste %1 tekens in.")
                           .arg(veld->maxLength()));
        return true;
    }

    void aangeslagen(QObject *object, const QKeyEvent *toets)
    {
        if (toets->isAutoRepeat())
            return;
        m_wacht.reset();
        const auto [veld, eigenaar] = veldVan(object);
        if (!veld || !typtTeken(toets) || veld->isReadOnly() || !veld->isEnabled() || !begrensd(veld))
            return;
        // A date-time box moves on by the digits and separators typed
        // (tijdtoetsen.h); a letter is the key it has no use for.
        if (qobject_cast<QDateTimeEdit *>(eigenaar) && !toets->text().at(0).isLetter())
            return;
        m_wacht = Stand{veld, eigenaar, toets->key(), toets->text().at(0), veld->text(),
                        veld->cursorPosition(), veld->selectedText()};
    }

    void losgelaten(const QKeyEvent *toets)
    {
        if (!m_wacht || toets->isAutoRepeat() || toets->key() != m_wacht->toets)
            return;
        const Stand s = *std::exchange(m_wacht, std::nullopt);
        QLineEdit *veld = s.veld;
        // A key that took the user elsewhere (a message, another field) was
        // no typing into this one.
        if (!veld || !s.eigenaar || !veld->isVisible() || !s.eigenaar->hasFocus())
            return;
        // The key went in when the text changed, when it replaced a chosen
        // text equal to it, or when it typed over the same character.
        if (veld->text() != s.tekst)
            return;
        if (s.selectie.isEmpty() ? veld->cursorPosition() != s.cursor : s.selectie == QString(s.teken))
            return;
        weigeren(veld, toetsGeweigerdTekst(veld, s.teken, alleenCijfers(veld, s.eigenaar)));
    }

    struct Stand {
        QPointer<QLineEdit> veld;
        QPointer<QWidget> eigenaar;
        int toets = 0;
        QChar teken;
        QString tekst;
        int cursor = 0;
        QString selectie;
    };
    std::optional<Stand> m_wacht;
};

} // namespace

void geweigerdeToetsenMelden()
{
    static QPointer<Toetswacht> wacht;
    if (wacht || !qApp)
        return;
    wacht = new Toetswacht(qApp);
    qApp->installEventFilter(wacht);
}

QString toetsGeweigerdTekst(const QLineEdit *veld, QChar teken, bool cijfers)
{
    const bool selectie = veld->hasSelectedText();
    const bool vol = !selectie
                     && (veld->inputMask().isEmpty() ? veld->text().size() >= veld->maxLength()
                                                     : veld->cursorPosition() >= veld->displayText().size());
    if (vol)
        return QStringLiteral("Dit veld is vol: er kan niets meer bij.");
    if (cijfers && !teken.isDigit())
        return QStringLiteral("Hier kunnen alleen cijfers worden ingevoerd.");
    return QStringLiteral("Het teken \"%1\" kan hier niet worden ingevoerd.").arg(teken);
}

} // namespace qor
