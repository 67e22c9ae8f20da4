#pragma once
// The release-site window `Losplaats` ("Losplaatsen"): maintenance of the
// federation's release sites (releasesites.h), their import and export, the
// printed list and the map; its OK makes the current site the release site
// of the current race.

#include "core/windows/qorwindow.h"

#include <QUrl>

#include <functional>

class QPushButton;

namespace qor {

class GridView;

class Losplaats : public QorDialog {
    Q_OBJECT
public:
    explicit Losplaats(QWidget *parent = nullptr);
    ~Losplaats() override;

    // The map address of a site: the map service (setting "Kaartdienst") +
    // "/maps?&z=15&q=" + latitude "," longitude in decimal degrees.
    static QString kaartadres(const QString &noord, const QString &oost);
    // The map service's search page for a free text ("/maps", query key q),
    // encoded; an invalid address unless the service is http or https.
    static QUrl kaartzoeken(const QString &zoektekst);

    GridView *view() const { return m_view; }

    void toevoegen();
    void verwijderen();
    // Shows or hides "Losplaats toevoegen" and "Losplaats verwijderen": the
    // basketing command hides them, every other opening shows them.
    void toevoegenToestaan(bool ja);
    void importeren();
    void exporteren();
    void printen();
    void kaartTonen();
    void ok();
    void reject() override;
    void done(int result) override;

private:
    void bewerkt(int row, int col);
    // Saves the sites; a failure is named to the user.
    [[nodiscard]] bool bewaren();
    GridView *m_view = nullptr;
    bool m_sluitenOnbewaard = false;   // closing by Escape or the close box with a store that failed
};

} // namespace qor
