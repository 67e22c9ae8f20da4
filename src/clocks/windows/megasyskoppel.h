#pragma once
// The Megasys coupling window `megasys_koppel` ("Megasys koppeltabel lezen /
// zenden"), through the vendor's interface library: reads a clock's
// coupling table into the loft-ring store, sends a member's table and
// prints it.

#include "clocks/windows/koppelvenster.h"

namespace qor::clocks {

void openMegasysKoppel(QWidget *parent);

class MegasysKoppel : public Koppelvenster {
    Q_OBJECT
public:
    explicit MegasysKoppel(Grid &flexlid, QWidget *parent = nullptr);

private:
    void lezen();    // Command1
    void zenden();   // Command2
};

} // namespace qor::clocks
