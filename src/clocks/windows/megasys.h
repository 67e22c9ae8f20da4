#pragma once
// The Megasys windows, all through the vendor's interface library (on Linux
// each says the clocks cannot be reached and changes nothing): the read-out
// window `Megasys`, the coupling window `megasys_koppel` and the print-jobs
// window `Megappt`.

#include "clocks/windows/koppelvenster.h"
#include "clocks/windows/leesvenster.h"
#include "core/windows/qorwindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qor::clocks {

// The read-out window `Megasys` for the open race: `taak` 1 basketing, 2 arrivals.
class MegasysLezen : public Leesvenster {
    Q_OBJECT
public:
    explicit MegasysLezen(int taak, QWidget *parent = nullptr);
    ~MegasysLezen() override;

private:
    void start() override;   // Command2
};

void openMegasysKoppel(QWidget *parent);

class MegasysKoppel : public Koppelvenster {
    Q_OBJECT
public:
    explicit MegasysKoppel(Grid &flexlid, QWidget *parent = nullptr);

private:
    void lezen();    // Command1
    void zenden();   // Command2
};

// The menu command: shows the print-jobs window; while printing is on the
// window stays loaded between openings.
void openMegappt(QWidget *parent);

class Megappt : public QorDialog {
    Q_OBJECT
public:
    explicit Megappt(QWidget *parent = nullptr);
    ~Megappt() override;
    bool printenAan() const;

private:
    void aanUit(bool aan);   // Check1

    QLineEdit *m_poort = nullptr;
    QCheckBox *m_printen = nullptr;
};

} // namespace qor::clocks
