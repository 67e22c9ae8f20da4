#pragma once

#include <QPushButton>
#include <QRect>

namespace qor {

// A window's push button under its control name; placed at `plek` when one
// is given. Enter does not press it unless it has the focus (no auto-default),
// so typing in a box never fires a command by accident.
inline QPushButton *knop(QWidget *ouder, const char *naam, const QString &tekst, const QRect &plek = QRect())
{
    auto *b = new QPushButton(tekst, ouder);
    b->setObjectName(QString::fromLatin1(naam));
    if (plek.isValid())
        b->setGeometry(plek);
    b->setAutoDefault(false);
    return b;
}

} // namespace qor
