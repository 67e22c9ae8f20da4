#pragma once
// The Bricon read-out window `bricon` ("Wedvluchtgegevens Bricon inlezen"):
// reads one member's race data from a Bricon clock and stores it as the
// basketing data (task 1) or arrival data (task 2) of the open race, then
// closes itself.

#include "clocks/windows/leesvenster.h"

namespace qor::clocks {

class Bricon : public Leesvenster {
    Q_OBJECT
public:
    // The read-out for the open race: `taak` 1 basketing (the basketing
    // window's tables), 2 arrivals (the arrivals window's tables).
    explicit Bricon(int taak, QWidget *parent = nullptr);

private:
    void start() override;   // Command1
};

} // namespace qor::clocks
