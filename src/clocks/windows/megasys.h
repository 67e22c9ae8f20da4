#pragma once
// The Megasys read-out window `Megasys`, through the vendor's interface
// library (on Linux it says the clock cannot be reached and changes
// nothing). The make's coupling window is in megasyskoppel.h and its
// print-jobs window in megappt.h, which callers reach through this header.

#include "clocks/windows/leesvenster.h"
#include "clocks/windows/megappt.h"
#include "clocks/windows/megasyskoppel.h"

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

} // namespace qor::clocks
