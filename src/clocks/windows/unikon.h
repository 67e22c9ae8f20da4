#pragma once
// The Unikon read-out window `unikon` ("UNIKON wedvlucht gegevens inlezen"):
// reads a Unikon clock's race block, straight over the port or through a
// basketing antenna, lists its races, and a click (or Enter) on a race
// turns it into the basketing data (task 1) or arrival data (task 2) of the
// member whose clock it is. The window then closes itself.

#include "clocks/unikon.h"
#include "clocks/windows/leesvenster.h"

class QRadioButton;

namespace qor::clocks {

class Unikon : public Leesvenster {
    Q_OBJECT
public:
    // The read-out for the open race: `taak` 1 basketing (the basketing
    // window's tables), 2 arrivals (the arrivals window's tables).
    explicit Unikon(int taak, QWidget *parent = nullptr);

private:
    void start() override;            // Command2
    void kiezen(int rij) override;    // a race of the list
    QList<std::array<QString, 3>> vluchtrijen() const;   // the races read, for the list

    UnikonBlok m_blok;
    QRadioButton *m_direct = nullptr;
    QRadioButton *m_antenne = nullptr;
};

} // namespace qor::clocks
