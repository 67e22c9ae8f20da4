#pragma once
// The port test window `testcom` ("Communicatie poorten testen."): lists
// the serial ports that can be opened and searches them for a clock of the
// chosen system.

#include "core/windows/qorwindow.h"

#include <QList>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace qor::clocks {

void openTestcom(QWidget *parent);

class Testcom : public QorDialog {
    Q_OBJECT
public:
    explicit Testcom(QWidget *parent = nullptr);

private:
    void testen();   // Command1
    void zoeken();   // Command2
    void toon(const QStringList &regels, const QString &status);

    QList<QRadioButton *> m_systemen;
    QPushButton *m_testen = nullptr;
    QPushButton *m_zoeken = nullptr;
    QPushButton *m_klaar = nullptr;
    QListWidget *m_lijst = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace qor::clocks
