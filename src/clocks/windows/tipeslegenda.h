#pragma once
// The pool-legend window `Tipes_legenda` ("Poulelegenda EC systemen invoeren
// / naar terminal zenden "): the legend of short pool names per level and
// pool line, kept in "tipes-legenda.grd", printed, and sent to a Tipes or a
// Tauris clock.

#include "core/windows/qorwindow.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qor {
class Grid;
class GridView;
}

namespace qor::clocks {

// The menu commands "Poulelegenda samenstellen" and "Poulelegenda sturen".
void openTipesLegenda(QWidget *parent);

class TipesLegenda : public QorDialog {
    Q_OBJECT
public:
    explicit TipesLegenda(QWidget *parent = nullptr);
    ~TipesLegenda() override;
    Grid &legenda() { return *m_tabel; }
    // Where the legend is kept.
    static QString bestand();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void reject() override;

private:
    void systeemKiezen(bool melden);
    void bewaren();
    void zenden();      // Command4
    void afdrukken();   // Command3
    QString geenLegenda() const;

    std::unique_ptr<Grid> m_tabel;
    GridView *m_view = nullptr;
    QComboBox *m_systeem = nullptr;
    QLineEdit *m_poort = nullptr;
    QGroupBox *m_via = nullptr;
    QRadioButton *m_antenne = nullptr;
    QRadioButton *m_adapter = nullptr;
    QPushButton *m_zend = nullptr, *m_print = nullptr, *m_klaar = nullptr;
    QLabel *m_status = nullptr;
    bool m_bezig = false;
    bool m_afbreken = false;
};

} // namespace qor::clocks
