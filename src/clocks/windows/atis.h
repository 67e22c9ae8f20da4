#pragma once
// The Atis/Benzing read-out window `Atis` ("Atis/Benzing systeem wedvlucht
// gegevens inlezen"): reads an Atis or Benzing clock's pigeon list and
// system data, lists its races, and a click (or Enter) on a race turns it
// into the basketing data (task 1) or arrival data (task 2) of the member
// whose clock it is. The window then closes itself.

#include "clocks/atis.h"
#include "clocks/windows/leesvenster.h"

class QRadioButton;

namespace qor::clocks {

class Atis : public Leesvenster {
    Q_OBJECT
public:
    // The read-out for the open race: `taak` 1 basketing (the basketing
    // window's tables), 2 arrivals (the arrivals window's tables).
    explicit Atis(int taak, QWidget *parent = nullptr);

private:
    void start() override;            // Command2
    void kiezen(int rij) override;    // a race of the list
    QList<std::array<QString, 3>> vluchtrijen() const;   // the races read, for the list

    AtisUitlezing m_uitlezing;
    QRadioButton *m_atisAntenne = nullptr;
    QRadioButton *m_tipesNode = nullptr;
    QRadioButton *m_poulenWel = nullptr;
    QRadioButton *m_poulenNiet = nullptr;
};

} // namespace qor::clocks
