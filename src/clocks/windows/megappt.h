#pragma once
// The Megasys print-jobs window `Megappt`, through the vendor's interface
// library.

#include "core/windows/qorwindow.h"

class QCheckBox;
class QLineEdit;

namespace qor::clocks {

// The menu command: shows the print-jobs window; while printing is on the
// window stays loaded between openings.
void openMegappt(QWidget *parent);

class Megappt : public QorDialog {
    Q_OBJECT
public:
    explicit Megappt(QWidget *parent = nullptr);
    ~Megappt() override;
    bool printenAan() const;
    void done(int r) override;

private:
    void aanUit(bool aan);   // Check1

    qint16 m_poortInBestand = 0;   // the port the settings file holds
    qint16 m_poortGenomen = 0;     // the port "Klaar / OK" last kept

    QLineEdit *m_poort = nullptr;
    QCheckBox *m_printen = nullptr;
};

} // namespace qor::clocks
