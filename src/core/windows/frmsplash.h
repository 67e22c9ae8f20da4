#pragma once
// The window shown while the program loads.

#include <QWidget>

namespace qor {

class Frmsplash : public QWidget {
    Q_OBJECT
public:
    explicit Frmsplash(QWidget *parent = nullptr);
};

} // namespace qor
