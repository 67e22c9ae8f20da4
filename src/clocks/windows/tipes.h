#pragma once
// The Tipes read-out window `tipes` ("Tipes systeem wedvlucht gegevens
// inlezen"): reads one Tipes clock through the Tipes basketing antenna or the
// Tipes read-out adapter, lists the races it holds, and hands the race the
// user chooses to the basketing window (taak 1) or the arrivals window
// (taak 2). The basketing and arrivals windows open it with "Inlezen" and
// "Klok inlezen".

#include "clocks/tipesread.h"
#include "clocks/windows/leesvenster.h"

class QRadioButton;

namespace qor::clocks {

// Registers the window as the Tipes reading window of the basketing and
// arrivals windows.
void registreerTipesvenster();

class Tipes : public Leesvenster {
    Q_OBJECT
public:
    explicit Tipes(int taak, QWidget *parent = nullptr);

    const TipesUitlezing &uitlezing() const { return m_uitlezing; }

private:
    void start() override;            // Command2
    void kiezen(int rij) override;    // a race of the list
    void apparaatGekozen(Tipesapparaat a);
    void lijstTonen();
    [[nodiscard]] bool serienummersOpslaan();
    bool lidBekend(const QString &npolidnr);
    void lidToevoegen(const TipesNieuwLid &n);

    QRadioButton *m_antenne = nullptr;
    QRadioButton *m_adapter = nullptr;
    QRadioButton *m_benzing = nullptr;
    QRadioButton *m_poulen = nullptr;
    QRadioButton *m_geenPoulen = nullptr;
    TipesUitlezing m_uitlezing;
    bool m_gelezen = false;
    QString m_bewaardecode;
};

} // namespace qor::clocks
