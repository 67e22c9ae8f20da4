#include "platform/windows/tijdtoetsen.h"

#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QKeySequence>

namespace qor {

Tijdtoetsen::Tijdtoetsen(QDateTimeEdit *box)
    : QObject(box)
    , m_box(box)
{
    box->installEventFilter(this);
    // A format that shows milliseconds keeps them.
    const auto heleSeconden = [box] {
        if (box->displayFormat().contains(QLatin1Char('z')))
            return;
        const QDateTime t = box->dateTime();
        if (t.time().msec() != 0)
            box->setDateTime(t.addMSecs(-t.time().msec()));
    };
    heleSeconden();
    connect(box, &QDateTimeEdit::dateTimeChanged, this, heleSeconden);
}

bool Tijdtoetsen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box || m_bezig)
        return false;
    if (event->type() == QEvent::FocusIn)
        m_doorgeschoven = false;
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *toets = static_cast<QKeyEvent *>(event);
    // Home and End go to the first and the last part, chosen whole: what is
    // typed next replaces that part, as it does after the box took the focus.
    // Select all does as Home: with the whole text selected the box would
    // take the first digit as the whole value and refuse the rest unsaid.
    const bool allesKiezen = toets->matches(QKeySequence::SelectAll);
    if (allesKiezen
        || ((toets->key() == Qt::Key_Home || toets->key() == Qt::Key_End) && toets->modifiers() == Qt::NoModifier)) {
        const int deel = toets->key() == Qt::Key_End ? m_box->sectionCount() - 1 : 0;
        m_box->setCurrentSectionIndex(deel);
        m_box->setSelectedSection(m_box->sectionAt(deel));
        m_doorgeschoven = false;
        return true;
    }
    // Shift for a ":" is a key of its own and must not end the move.
    if (toets->key() == Qt::Key_Shift || toets->key() == Qt::Key_AltGr)
        return false;
    const QString tekst = toets->text();
    const bool cijfer = tekst.size() == 1 && tekst.at(0).isDigit();
    const bool scheiding = tekst.size() == 1 && !cijfer && !tekst.at(0).isLetter() && tekst.at(0).isPrint();
    if (!cijfer && !scheiding) {
        m_doorgeschoven = false;
        return false;
    }
    // The box has moved on to a new part: the separators typed now only
    // repeat that move ("2024  08" with the format's two blanks).
    if (scheiding && m_doorgeschoven)
        return true;
    // The box takes the key first, to see whether it moved to the next part.
    const int voor = m_box->currentSectionIndex();
    m_bezig = true;
    QCoreApplication::sendEvent(m_box, event);
    m_bezig = false;
    m_doorgeschoven = m_box->currentSectionIndex() != voor;
    event->accept();
    return true;
}

void tijdtoetsenKoppelen(QDateTimeEdit *box)
{
    new Tijdtoetsen(box);
}

} // namespace qor
