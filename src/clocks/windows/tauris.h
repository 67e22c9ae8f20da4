#pragma once
// The Tauris read-out window `tauris` ("Tauris systeem gegevens inlezen!"),
// which reads one clock and stores its data as the basketing data (task 1)
// or arrival data (task 2) of the open race. The make's coupling window is
// in tauriskoppel.h, which callers of both reach through this header.

#include "clocks/windows/leesvenster.h"
#include "clocks/windows/tauriskoppel.h"

namespace qor::clocks {

class Tauris : public Leesvenster {
    Q_OBJECT
public:
    explicit Tauris(int taak, QWidget *parent = nullptr);

private:
    void start() override;   // Command2
};

} // namespace qor::clocks
