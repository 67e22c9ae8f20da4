/*
 * Builds the loading window: two centred labels stacked in a vertical layout, a large bold line
 * above one saying that loading is under way.
 */
#include "core/windows/frmsplash.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qor {

// The labels and the layout are children of this window and are destroyed with it.
Frmsplash::Frmsplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("Frmsplash"));
    setWindowTitle(QStringLiteral("Programma laden!"));
    auto *layout = new QVBoxLayout(this);
    auto *product = new QLabel(QStringLiteral("QOR2015"), this);
    product->setObjectName(QStringLiteral("Label1"));
    // A copy is changed and set again, since font() gives read-only access.
    QFont f = product->font();
    f.setPointSize(28);
    f.setBold(true);
    product->setFont(f);
    product->setAlignment(Qt::AlignCenter);
    auto *busy = new QLabel(QStringLiteral("Bezig met het laden van het programma!"), this);
    busy->setObjectName(QStringLiteral("Label2"));
    busy->setAlignment(Qt::AlignCenter);
    layout->addWidget(product);
    layout->addWidget(busy);
    resize(420, 200);
}

} // namespace qor
