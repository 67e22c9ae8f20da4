// The member table's write-through rules and its commands on the store.

#include "core/shared.h"
#include "members/ledentabel.h"
#include "members/lidinvoer.h"
#include "platform/codec.h"
#include "platform/grid.h"
#include "support_members.h"

#include <QTest>

using namespace qor;
using namespace qor::members;

// Drives the member table the way a window would: records go into a store, ledentabelVullen fills
// the grid from it, and an edit travels through naBewerking back into the store. After an edit the
// tests seek the member again and read the record that shared().lid then stands on, so the seek
// has to come before the read. Qt Test runs init and cleanup around each test function and each
// data row, which gives each case new stores. The grid m_tabel outlives them, so a test fills it
// again before it uses the rows.
class TestLedentabel : public QObject {
    Q_OBJECT
private:
    // Owned through a raw pointer: init creates the folder and cleanup deletes it, so it is valid
    // only while a test runs.
    qortest::ProgramFolder *m_folder = nullptr;
    Grid m_tabel;

    // Two members, rings for the first; the table filled from the store.
    void vullen()
    {
        // The fill sorts by member number, so this member lands in row 1 and DE VRIES in row 2,
        // below the heading row. Only this one gets rings, which is why changing his number raises
        // the ring question.
        qortest::addLid({{NPOlidnr, "24660012"}, {Naam, "PIETERS"}, {Woonplaats, "ASSEN"}, {NPOvernr, "2466"}});
        qortest::addLid({{NPOlidnr, "24660020"}, {Naam, "DE VRIES"}, {Woonplaats, "EMMEN"}, {NPOvernr, "2466"}});
        qortest::addRing("24660012", "1234567");
        qortest::addRing("24660012", "7654321");
        qortest::fixture(ledentabelVullen(m_tabel, shared().lid), QStringLiteral("ledentabelVullen"));
    }
    // Searches by the number now shown in the cell. Once a test has typed another number, the old
    // one no longer finds the row, so tests that change a number keep the row index from before.
    int rijVan(const QString &nr) const { return m_tabel.findRow(nr, NPOlidnr); }
    // Imitates one finished cell edit: puts the text in the cell and lets naBewerking judge and
    // store it. jaOpVraag is the answer to a question, and gevraagd, when given, counts how often
    // one was asked.
    Bewerking typ(int r, int c, const QString &tekst, bool jaOpVraag = true, int *gevraagd = nullptr)
    {
        // Must be read before the cell is overwritten: when the edited column is the number
        // itself, the old value would otherwise be gone and naBewerking could not tell what
        // changed.
        const QString voor = m_tabel.textMatrix(r, NPOlidnr);
        m_tabel.setTextMatrix(r, c, tekst);
        // The lambda copies the pointer, not the counter, so the increment reaches the variable of
        // the calling test.
        LidVragen vragen{[=] {
            if (gevraagd)
                ++*gevraagd;
            return jaOpVraag;
        }};
        return naBewerking(m_tabel, r, c, voor, shared().lid, shared().hok, vragen);
    }

private slots:
    void init()
    {
        m_folder = new qortest::ProgramFolder;
        qortest::openStores(*m_folder);
    }
    void cleanup()
    {
        // The shared stores were opened on this folder, so they are released before the folder
        // itself is deleted.
        resetShared();
        delete m_folder;
    }

    // With no members the grid still has its heading row, so the row count is 1 and not 0; member
    // rows start at 1.
    void emptyStoreGivesHeadingsOnly()
    {
        qortest::fixture(ledentabelVullen(m_tabel, shared().lid), QStringLiteral("ledentabelVullen"));
        QCOMPARE(m_tabel.rows(), 1);
        QCOMPARE(m_tabel.cols(), 39);
        QCOMPARE(m_tabel.textMatrix(0, Midfond), QStringLiteral("Midfond"));
        QCOMPARE(m_tabel.colDataType(Midfond), ColType::Boolean);
        QCOMPARE(m_tabel.textMatrix(0, NPOlidnr), QStringLiteral("NPO-lidnr"));
        // The heading text does not follow the column name: LadiesL is headed Samenspel, while the
        // text with Ladies-L stands above Reserve. Code should address columns by their constant,
        // not by heading.
        QCOMPARE(m_tabel.textMatrix(0, LadiesL), QStringLiteral("Samenspel"));
        QCOMPARE(m_tabel.textMatrix(0, Reserve), QStringLiteral("Ladies-L max 20 pos."));
        QVERIFY(m_tabel.colHidden(Pkey));
    }

    // The higher number is added first, so finding 24660001 in row 1 proves the sorting. The blank
    // in "520512 34" becomes a point, in the cell and in the stored record alike.
    void fillRepairsCoordinatesAndSorts()
    {
        qortest::addLid({{NPOlidnr, "25730001"}, {GPSNoord, "520512 34"}, {GPSOost, "054512.10"}});
        qortest::addLid({{NPOlidnr, "24660001"}, {Fond, 1}, {Vo, 2}});
        qortest::fixture(ledentabelVullen(m_tabel, shared().lid), QStringLiteral("ledentabelVullen"));
        QCOMPARE(m_tabel.textMatrix(1, NPOlidnr), QStringLiteral("24660001"));
        QCOMPARE(m_tabel.cellChecked(1, Fond), CellCheck::Checked);
        // A stored 2 means not ticked, so a tick field cannot be read as a plain true or false:
        // both 1 and 2 are non-zero.
        QCOMPARE(m_tabel.cellChecked(1, Vo), CellCheck::Unchecked);
        QCOMPARE(m_tabel.textMatrix(2, GPSNoord), QStringLiteral("520512.34"));
        QVERIFY(qortest::seekLid("25730001"));
        QCOMPARE(shared().lid.text("GPS-Noord").trimmed(), QStringLiteral("520512.34"));
    }

    // In these rows naamPlaats is the stored name/place key expected after the edit. It is built
    // from three letters of each part: JANSEN with ASSEN gives JANASS, and PIETERS with HOOGEVEEN
    // gives PIEHOO. The other edits leave it empty, because the test records are added without it.
    void editWritesRow_data()
    {
        QTest::addColumn<int>("kolom");
        QTest::addColumn<QString>("getypt");
        QTest::addColumn<QString>("opgeslagen");
        QTest::addColumn<QString>("naamPlaats");
        QTest::newRow("name upper case, name/place") << int(Naam) << "jansen" << "JANSEN" << "JANASS";
        QTest::newRow("residence") << int(Woonplaats) << "hoogeveen" << "HOOGEVEEN" << "PIEHOO";
        QTest::newRow("decimal comma") << int(GPSNoord) << " 520512,34 " << "520512.34" << "";
        QTest::newRow("combination 0 is none") << int(Kombinatie) << "0" << "" << "";
        QTest::newRow("e-mail upper case") << int(Email) << "a@b.nl" << "A@B.NL" << "";
        QTest::newRow("birth date") << int(GebDatum) << "15/06/1960" << "15-06-1960" << "";
    }
    // Column constants serve as field numbers of the store too, so the same kolom picks the cell
    // to edit and the field to check.
    void editWritesRow()
    {
        QFETCH(int, kolom);
        QFETCH(QString, getypt);
        QFETCH(QString, opgeslagen);
        QFETCH(QString, naamPlaats);
        vullen();
        const int r = rijVan("24660012");
        // The member was added without a birth date, and that must show as an empty cell, not as
        // some default date.
        if (kolom == GebDatum)
            QCOMPARE(m_tabel.textMatrix(r, GebDatum), QString());
        QCOMPARE(typ(r, kolom, getypt), Bewerking::Geschreven);
        QVERIFY(qortest::seekLid("24660012"));
        const QVariant v = shared().lid.field(kolom);
        // The birth date comes back as a date value, so it is formatted here; the plain text of
        // the variant would not match the expected 15-06-1960.
        const QString waarde = kolom == GebDatum ? v.toDateTime().toString("dd-MM-yyyy") : v.toString().trimmed();
        QCOMPARE(waarde, opgeslagen);
        QCOMPARE(shared().lid.field(NaamPlaats).toString().trimmed(), naamPlaats);
    }

    // For a tick column the check state carries the value, not the text, so typ gets an empty
    // string after setCellChecked. Ticking stores 1, and unticking stores 2 instead of clearing
    // the field.
    void ticksWriteOneOrTwo()
    {
        vullen();
        const int r = rijVan("24660012");
        m_tabel.setCellChecked(r, Fond, CellCheck::Checked);
        QCOMPARE(typ(r, Fond, QString()), Bewerking::Geschreven);
        QVERIFY(qortest::seekLid("24660012"));
        QCOMPARE(shared().lid.field(Fond).toInt(), 1);
        m_tabel.setCellChecked(r, Fond, CellCheck::Unchecked);
        typ(r, Fond, QString());
        QVERIFY(qortest::seekLid("24660012"));
        QCOMPARE(shared().lid.field(Fond).toInt(), 2);
    }

    // Seven digits are refused, yet the cell keeps them. The name edit that follows therefore
    // hands naBewerking the refused 2466001 as the old number, and must still reach record
    // 24660012: the visible number is not a reliable way from a row to its record.
    void wrongLengthIsNeverStored()
    {
        vullen();
        const int r = rijVan("24660012");
        QCOMPARE(typ(r, NPOlidnr, "2466001"), Bewerking::LengteFout);
        QCOMPARE(m_tabel.textMatrix(r, NPOlidnr), QStringLiteral("2466001"));
        // A later edit of the same row writes the row but keeps the number.
        QCOMPARE(typ(r, Naam, "pieters jr"), Bewerking::Geschreven);
        QVERIFY(qortest::seekLid("24660012"));
        QCOMPARE(shared().lid.text("Naam").trimmed(), QStringLiteral("PIETERS JR"));
        QVERIFY(!qortest::seekLid("2466001"));
        // Emptying the number writes nothing.
        QCOMPARE(typ(r, NPOlidnr, "  "), Bewerking::NietGeschreven);
    }

    // The member list that the other windows load carries the stored number
    // of a row whose typed number was refused, or the member and his rings
    // would be lost to them; the window's own cell keeps what was typed.
    void savedListKeepsTheStoredNumber()
    {
        vullen();
        const int r = rijVan("24660012");
        QCOMPARE(typ(r, NPOlidnr, "2466001"), Bewerking::LengteFout);
        const QString pad = m_folder->file("leden.grd");
        QVERIFY(ledenlijstOpslaan(m_tabel, shared().lid, pad));
        // Saving may put the stored number in the file only; the grid on screen has to come out
        // unchanged.
        QCOMPARE(m_tabel.textMatrix(r, NPOlidnr), QStringLiteral("2466001"));
        // Loaded into a separate grid, so that the check sees what the file holds and not what
        // m_tabel still shows.
        Grid lijst;
        QVERIFY(lijst.loadGrid(pad, GridSave::DataOnly));
        QCOMPARE(lijst.textMatrix(r, NPOlidnr), QStringLiteral("24660012"));
        QCOMPARE(lijst.rows(), m_tabel.rows());
    }

    // A number of another member is turned down before any question about rings, so the counter
    // stays 0. Unlike a number of the wrong length, which stays in the cell, a taken number is
    // replaced by the old one.
    void takenNumberIsRefused()
    {
        vullen();
        const int r = rijVan("24660020");
        int gevraagd = 0;
        QCOMPARE(typ(r, NPOlidnr, "24660012", true, &gevraagd), Bewerking::NummerBezet);
        QCOMPARE(gevraagd, 0);
        QCOMPARE(m_tabel.textMatrix(r, NPOlidnr), QStringLiteral("24660020"));
        QVERIFY(qortest::seekLid("24660020"));
        QCOMPARE(shared().lid.text("Naam").trimmed(), QStringLiteral("DE VRIES"));
        // The member with the rings cannot move them onto the other member.
        QCOMPARE(typ(rijVan("24660012"), NPOlidnr, "24660020"), Bewerking::NummerBezet);
        // Each entry is the member number, a slash, and the member number again followed by the
        // last three digits of the ring: ring 1234567 of 24660012 gives 24660012/24660012567.
        QCOMPARE(qortest::ringen(), QStringList({"24660012/24660012321", "24660012/24660012567"}));
    }

    // The exact look-up the windows use for a typed member number: the store
    // seeks on its key's length, so a ninth digit must not find the member of
    // the first eight.
    void memberLookUpTakesTheWholeNumber_data()
    {
        QTest::addColumn<QString>("getypt");
        QTest::addColumn<QString>("naam");
        QTest::newRow("exact") << "24660020" << "DE VRIES";
        QTest::newRow("blanks around") << " 24660012 " << "PIETERS";
        QTest::newRow("ninth digit") << "246600201" << "";
        QTest::newRow("seven digits") << "2466002" << "";
        QTest::newRow("unknown") << "24669999" << "";
        QTest::newRow("empty") << "" << "";
    }
    void memberLookUpTakesTheWholeNumber()
    {
        QFETCH(QString, getypt);
        QFETCH(QString, naam);
        vullen();
        // An empty name in the data row stands for "not found", so one column gives both the
        // expected result and the expected member.
        QCOMPARE(lidVinden(shared().lid, getypt), !naam.isEmpty());
        // No seek is needed here: a successful lidVinden leaves the store on the member it found.
        if (!naam.isEmpty())
            QCOMPARE(shared().lid.text("Naam").trimmed(), naam);
    }

    // With yes, both halves of a ring entry take the new number: 24660012/24660012321 becomes
    // 24660099/24660099321. With no, the rings stay under the old number although the member
    // himself is renumbered.
    void changedNumberMovesRings_data()
    {
        QTest::addColumn<bool>("ja");
        QTest::addColumn<QStringList>("ringen");
        QTest::newRow("yes") << true << QStringList{"24660099/24660099321", "24660099/24660099567"};
        QTest::newRow("no") << false << QStringList{"24660012/24660012321", "24660012/24660012567"};
    }
    void changedNumberMovesRings()
    {
        QFETCH(bool, ja);
        QFETCH(QStringList, ringen);
        vullen();
        int gevraagd = 0;
        const int r = rijVan("24660012");
        QCOMPARE(typ(r, NPOlidnr, "24660099", ja, &gevraagd), Bewerking::Geschreven);
        // One question covers all rings of the member; he has two here and the count is still 1.
        QCOMPARE(gevraagd, 1);
        QCOMPARE(qortest::ringen(), ringen);
        QVERIFY(qortest::seekLid("24660099"));
        QCOMPARE(m_tabel.textMatrix(r, NPOvernr), QStringLiteral("2466"));
    }

    // Midfond is the last column, so the cursor stays there instead of going on to the next row or
    // back to the first column.
    void cursorMovesRightButStaysInLastColumn()
    {
        vullen();
        QCOMPARE(volgendeKolom(m_tabel, NPOlidnr), int(Naam));
        QCOMPARE(volgendeKolom(m_tabel, Reserve), int(Midfond));
        QCOMPARE(volgendeKolom(m_tabel, Midfond), int(Midfond));
    }

    // Row 0 is the heading and the two members take rows 1 and 2, so the added one gets row 3.
    // After the deletion two records remain, and the grid counts three rows with its heading.
    void addAndDelete()
    {
        vullen();
        const int r = lidToevoegen(m_tabel, shared().lid);
        QCOMPARE(r, 3);
        QCOMPARE(shared().lid.recordCount(), 3);
        QCOMPARE(m_tabel.textMatrix(r, GebDatum), QString());
        qortest::fixture(lidVerwijderen(m_tabel, rijVan("24660012"), shared().lid), QStringLiteral("lidVerwijderen"));
        QCOMPARE(shared().lid.recordCount(), 2);
        QCOMPARE(m_tabel.rows(), 3);
        QVERIFY(!qortest::seekLid("24660012"));
        // The loft rings of a deleted member stay.
        QCOMPARE(qortest::ringen().size(), 2);
    }

    // Six members go in and two leave, those of clubs 1234 and 9999. The member with the
    // three-digit club 246 and the one without a club are not listed either, yet they stay: an
    // incomplete club number is no ground for deletion.
    void cleanUpKeepsListedClubs()
    {
        for (const char *nr : {"24660001", "25730002", "12340003", "99990004"})
            qortest::addLid({{NPOlidnr, nr}, {NPOvernr, QString::fromLatin1(nr).left(4)}});
        qortest::addLid({{NPOlidnr, "2460"}, {NPOvernr, "246"}});
        qortest::addLid({{Naam, "ZONDER CLUB"}});
        qortest::fixture(ledentabelVullen(m_tabel, shared().lid), QStringLiteral("ledentabelVullen"));
        QCOMPARE(ledenOpschonen(m_tabel, shared().lid, "2466/2573"), 2);
        QCOMPARE(shared().lid.recordCount(), 4);
        QVERIFY(!qortest::seekLid("12340003"));
        QVERIFY(qortest::seekLid("2460"));
    }

    // What an answer of the clean-up selects: club numbers the store lacks
    // select nothing, so that a mistyped number deletes nobody.
    void cleanUpPlan_data()
    {
        QTest::addColumn<QString>("antwoord");
        QTest::addColumn<QStringList>("onbekend");
        QTest::addColumn<int>("weg");
        // The answer names the clubs to keep, so weg counts the others: keeping 2466 selects
        // 25730002 and 12340003.
        QTest::newRow("own club") << "2466" << QStringList() << 2;
        QTest::newRow("two clubs, blanks") << " 2466 / 2573 " << QStringList() << 1;
        QTest::newRow("mistyped") << "2467" << QStringList{"2467"} << 0;
        // One unknown number blocks the whole answer. Going by 2466 alone would select two
        // members, but the plan stays empty.
        QTest::newRow("one of two unknown") << "2466/2574" << QStringList{"2574"} << 0;
        // Separators without a number must not be taken as "keep no club", which would select
        // everybody.
        QTest::newRow("no number at all") << "//" << QStringList() << 0;
    }
    void cleanUpPlan()
    {
        QFETCH(QString, antwoord);
        QFETCH(QStringList, onbekend);
        QFETCH(int, weg);
        for (const char *nr : {"24660001", "25730002", "12340003"})
            qortest::addLid({{NPOlidnr, nr}, {NPOvernr, QString::fromLatin1(nr).left(4)}});
        qortest::fixture(ledentabelVullen(m_tabel, shared().lid), QStringLiteral("ledentabelVullen"));
        // Planning gets the table and not the store, so a caller can show the unknown clubs and
        // the rows before anything is deleted.
        const Opschoning plan = ledenOpschonenPlannen(m_tabel, antwoord);
        QCOMPARE(plan.onbekend, onbekend);
        QCOMPARE(int(plan.rijen.size()), weg);
    }

    // Notation 1 puts surname, first name and prefix in that order, notation 2 first name, prefix
    // and surname. An empty prefix leaves no double blank: JAN BOER becomes BOER JAN.
    void nameNotation()
    {
        qortest::addLid({{NPOlidnr, "24660001"}, {Naam, "J. BOER"}, {Voornaam, "JAN"}, {Tussenv, ""}, {Achternaam, "BOER"}});
        qortest::addLid({{NPOlidnr, "24660002"}, {Voornaam, "KEES"}, {Tussenv, "DE"}, {Achternaam, "VRIES"}});
        // Typed in the entry form without its parts: the name is all there is.
        qortest::addLid({{NPOlidnr, "24660003"}, {Naam, "DE BOER"}});
        qortest::fixture(ledentabelVullen(m_tabel, shared().lid), QStringLiteral("ledentabelVullen"));
        // Starts at -1, which cannot be a count, so the later check for 1 proves that the planner
        // filled it in.
        int zonder = -1;
        // A notation number that is not known plans no change at all, rather than falling back on
        // another notation.
        QVERIFY(naamNotatiePlannen(m_tabel, 3).isEmpty());
        const QList<Naamwijziging> plan = naamNotatiePlannen(m_tabel, 1, &zonder);
        QCOMPARE(plan.size(), 2);
        QCOMPARE(zonder, 1);
        QVERIFY(naamNotatieWijzigen(m_tabel, shared().lid, plan));
        QCOMPARE(m_tabel.textMatrix(1, Naam), QStringLiteral("BOER JAN"));
        QCOMPARE(m_tabel.textMatrix(2, Naam), QStringLiteral("VRIES KEES DE"));
        QCOMPARE(m_tabel.textMatrix(3, Naam), QStringLiteral("DE BOER"));
        // Again the same notation: nothing left to change.
        QVERIFY(naamNotatiePlannen(m_tabel, 1).isEmpty());
        // Going from notation 1 to 2 works because names are rebuilt from their stored parts, not
        // by reordering the text in the name cell.
        qortest::fixture(naamNotatieWijzigen(m_tabel, shared().lid, naamNotatiePlannen(m_tabel, 2)),
                         QStringLiteral("naamNotatieWijzigen"));
        QVERIFY(qortest::seekLid("24660002"));
        QCOMPARE(shared().lid.text("Naam").trimmed(), QStringLiteral("KEES DE VRIES"));
        QVERIFY(qortest::seekLid("24660003"));
        QCOMPARE(shared().lid.text("Naam").trimmed(), QStringLiteral("DE BOER"));
    }

    // The entry form's save takes what it can and names the fields it did
    // not take; the table row then shows what the record holds.
    void entryFormSaveNamesWhatItDidNotStore()
    {
        vullen();
        const int r = rijVan("24660012");
        Grid invoer;
        lidinvoerOpmaken(invoer, shared().lid);
        lidinvoerLaden(invoer, m_tabel, r);
        // The form holds one field per row with its value in column 1, so a column constant of the
        // table is a row number here. Nine digits are one too many, and 31 February does not
        // exist.
        invoer.setTextMatrix(NPOlidnr, 1, QStringLiteral("246600120"));
        invoer.setTextMatrix(GebDatum, 1, QStringLiteral("31-02-2001"));
        invoer.setTextMatrix(Adres, 1, QStringLiteral("KERKSTRAAT 1"));
        const OpslaanUitkomst uit =
            opslaan(invoer, m_tabel, r, shared().lid, shared().hok, QStringLiteral("24660012"), LidVragen{});
        QVERIFY(uit.geschreven);
        QCOMPARE(uit.nietOpgeslagen, (QStringList{"NPO-lidnr 246600120: moet precies acht posities lang zijn",
                                                  "Geb-datum 31-02-2001: geen geldige datum"}));
        QVERIFY(qortest::seekLid("24660012"));
        QCOMPARE(shared().lid.text("Adres").trimmed(), QStringLiteral("KERKSTRAAT 1"));
        // An edit in the table leaves a number of the wrong length in the cell; after a save from
        // the form the table shows the stored number again.
        QCOMPARE(m_tabel.textMatrix(r, NPOlidnr), QStringLiteral("24660012"));
        QCOMPARE(m_tabel.textMatrix(r, GebDatum), QString());
    }

    // Works on the store alone and returns the number of members. The grid is not passed, so its
    // ticks would need a new fill to show the result.
    void fondForEveryone()
    {
        vullen();
        QCOMPARE(fondAanvinken(shared().lid), 2);
        QVERIFY(qortest::seekLid("24660020"));
        QCOMPARE(shared().lid.field(Fond).toInt(), 1);
    }

    // Hiding rows is a matter of display: VOS is hidden by the filter and still gets a line in the
    // file. ZONDER is left out because he has no e-mail address.
    void mailListIncludesHiddenRows()
    {
        qortest::addLid({{NPOlidnr, "24660001"}, {Naam, "BOER"}, {Email, "boer@example.nl"}, {NPOvernr, "2466"}});
        qortest::addLid({{NPOlidnr, "25730002"}, {Naam, "VOS"}, {Email, "vos@example.nl"}, {NPOvernr, "2573"}});
        qortest::addLid({{NPOlidnr, "25730003"}, {Naam, "ZONDER"}});
        qortest::fixture(ledentabelVullen(m_tabel, shared().lid), QStringLiteral("ledentabelVullen"));
        // The blanks around the club number must be ignored, or row 1 would be hidden as well.
        alleenVereniging(m_tabel, true, " 2466 ");
        QVERIFY(!m_tabel.rowHidden(1));
        QVERIFY(m_tabel.rowHidden(2));
        const QString pad = m_folder->file("output/ledenmail.CSV");
        QVERIFY(ledenmailSchrijven(m_tabel, pad));
        QCOMPARE(qortest::readAll(pad), QByteArray("boer@example.nl, BOER, 24660001\r\nvos@example.nl, VOS, 25730002\r\n"));
        // Switched off, the filter shows all rows again, even with a club number still filled in.
        alleenVereniging(m_tabel, false, "2466");
        QVERIFY(!m_tabel.rowHidden(2));
    }
};

// Starts the tests without a GUI application, so what is tested here must not need widgets. The
// .moc include below is required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestLedentabel)
#include "tst_ledentabel.moc"
