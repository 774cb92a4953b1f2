#include "library_fixture.h"

#include "library/indexer.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <thread>

using namespace kx;
using namespace kx::test;

namespace {

QStringList namesOf(const std::vector<RecordEntry>& entries) {
    QStringList names;
    for (const RecordEntry& e : entries)
        names << QFileInfo(e.path).fileName();
    return names;
}

using R = RecordQuery::Result;

// A search by player, opponent, team, result, map part and dates, as the search row has them.
RecordQuery search(const char* player, const char* opponent = "", const char* team = "",
                   R result = R::Any, const char* map = "", QDate since = {}, QDate until = {}) {
    RecordQuery q;
    q.player = QString::fromUtf8(player);
    q.opponent = QString::fromUtf8(opponent);
    q.team = QString::fromLatin1(team);
    q.result = result;
    q.map = QString::fromUtf8(map);
    q.since = since;
    q.until = until;
    return q;
}

RecordQuery eventsBetween(int min, int max) {
    RecordQuery q;
    q.minEvents = min;
    q.maxEvents = max;
    return q;
}

const QString kFirst = QStringLiteral("Kopretinova_louka_2026-05-01.kxr");
const QString kSecond = QStringLiteral("Les_u_potoka_2026-05-10.kxr");
const QString kThird = QStringLiteral("Louka_2026-06-02.kxr");
const QString kDamaged = QStringLiteral("Rozbity_2026-06-03.kxr");

class Indexed : public LibraryTest {
  protected:
    void SetUp() override {
        LibraryTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Pepa (louka) against Jana (les), unfinished; Pepa and Olga, both les, and Jana and
        // Karel, both louka, in worlds that ended; a damaged record; a copy of the first.
        writeWorld(folder("a"), kFirst, {{"Pepa", "louka", "A0"}, {"Jána", "les", "D2"}});
        writeWorld(folder("a/x"), kSecond, {{"Pepa", "les", "A0"}, {"Olga", "les", "D2"}});
        writeWorld(folder("a/x"), kThird, {{"Jana", "louka", "A0"}, {"Karel", "louka", "C2"}});
        QFile damaged(folder("a/") + kDamaged);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("nic\r\n");
        damaged.close();
        QDir().mkpath(folder("b"));
        ASSERT_TRUE(QFile::copy(folder("a/") + kFirst, folder("b/Kopie_2026-05-01.kxr")));
        const IndexResult run = indexFolders(*library, {folder("a"), folder("b")});
        EXPECT_TRUE(run.errors.isEmpty()) << run.errors.join('\n').toStdString();
        EXPECT_EQ(run.counts.read, 5);
        EXPECT_EQ(run.counts.damaged, 1);
    }
};

} // namespace

TEST_P(Indexed, KeepsWhatARecordSaysAndItsEnd) {
    const std::vector<RecordEntry> all = library->query({});
    ASSERT_EQ(namesOf(all), (QStringList{kDamaged, kThird, kSecond, kFirst}));
    EXPECT_EQ(all[0].damaged,
              QString::fromUtf8("Záznam je zřejmě poškozen.\nChyba: nenalezena hlavička"));
    const RecordEntry& first = all[3];
    EXPECT_EQ(first.map, QStringLiteral("Kopretinova_louka"));
    EXPECT_EQ(first.date, QStringLiteral("2026-05-01"));
    EXPECT_EQ(first.world, QString::fromUtf8("Svět %1").arg(kFirst));
    EXPECT_EQ(first.format, QStringLiteral("kxr"));
    EXPECT_EQ(std::tuple(first.width, first.height, first.speed, first.limit, first.events),
              std::tuple(4, 3, 4, 2, 1));
    EXPECT_EQ(first.firstTime, QStringLiteral("2026-01-05 12:30:00"));
    EXPECT_FALSE(first.ended);
    EXPECT_EQ(first.winner, QStringLiteral("les"));
    ASSERT_EQ(first.players.size(), 2u);
    EXPECT_EQ(first.players[1].name, QString::fromUtf8("Jána"));
    EXPECT_EQ(first.players[1].hq, QStringLiteral("D2"));
    EXPECT_EQ(first.players[1].fields, 1);
    EXPECT_TRUE(first.players[1].survivor);
    EXPECT_TRUE(all[1].ended);
    EXPECT_EQ(all[1].winner, QStringLiteral("louka"));
}

TEST_P(Indexed, SearchesByPlayerOpponentTeamResultMapAndDate) {
    const struct {
        const char* what;
        RecordQuery query;
        QStringList found;
    } cases[] = {
        {"player, any case", search("PEPA"), {kSecond, kFirst}},
        {"player as les", search("pepa", "", "les"), {kSecond}},
        {"player won", search("Pepa", "", "", R::Won), {kSecond}},
        {"player unfinished", search("Pepa", "", "", R::Unfinished), {kFirst}},
        {"player lost", search("jana", "", "", R::Lost), {}},
        {"won, diacritics aside", search("jana", "", "", R::Won), {kThird}},
        {"against an opponent", search("pepa", "jana"), {kFirst}},
        {"a team mate is no opponent", search("olga", "pepa"), {}},
        {"opponent alone", search("", "JANA"), {kThird, kFirst}},
        {"team alone", search("", "", "les"), {kSecond, kFirst}},
        {"at least one event", eventsBetween(1, -1), {kThird, kSecond, kFirst}},
        {"no events", eventsBetween(-1, 0), {kDamaged}},
        {"map part", search("", "", "", R::Any, "kopret"), {kFirst}},
        {"dates",
         search("", "", "", R::Any, "", QDate(2026, 5, 5), QDate(2026, 6, 2)),
         {kThird, kSecond}},
        {"ended", search("", "", "", R::Won), {kThird, kSecond}},
        {"a map with a wildcard", search("", "", "", R::Any, "%"), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(namesOf(library->query(c.query)), c.found) << c.what;
}

TEST_P(Indexed, CareersCountEachGameOnce) {
    const std::vector<PlayerCareer> careers = library->careers();
    QStringList names;
    for (const PlayerCareer& c : careers)
        names << c.name;
    ASSERT_EQ(names.size(), 4) << names.join(',').toStdString(); // Jana and Jána are one
    const PlayerCareer& pepa = careers[3];
    EXPECT_EQ(pepa.name, QStringLiteral("Pepa"));
    EXPECT_EQ(std::tuple(pepa.gamesLouka, pepa.winsLouka, pepa.lossesLouka, pepa.gamesLes,
                         pepa.winsLes, pepa.lossesLes),
              std::tuple(1, 0, 0, 1, 1, 0));
    EXPECT_DOUBLE_EQ(pepa.winRate(), 1.0);
    EXPECT_EQ(pepa.fields, 2);

    // Totals added up before a change are not read after it.
    ASSERT_TRUE(library->remove({folder("a/") + kFirst, folder("b/Kopie_2026-05-01.kxr")}));
    const std::vector<PlayerCareer> after = library->careers();
    ASSERT_EQ(after.size(), 4u);
    EXPECT_EQ(std::tuple(after[3].name, after[3].gamesLouka, after[3].gamesLes),
              std::tuple(QStringLiteral("Pepa"), 0, 1));
    EXPECT_EQ(after[0].games(), 1); // Jana, no longer Jána too
}

TEST_P(Indexed, ReindexingReadsOnlyWhatChanged) {
    IndexResult run = indexFolders(*library, {folder("a"), folder("b")});
    EXPECT_EQ(run.counts.unchanged, 5);
    EXPECT_EQ(run.counts.toRead, 0);

    // A changed file is read again, a removed one leaves, and a copy takes over its game.
    writeWorld(folder("a/x"), kThird, {{"Jana", "les", "A0"}, {"Karel", "louka", "C2"}});
    ASSERT_TRUE(QFile::remove(folder("a/") + kFirst));
    run = indexFolders(*library, {folder("a"), folder("b")});
    EXPECT_EQ(run.counts.toRead, 1);
    EXPECT_EQ(run.counts.removed, 1);
    EXPECT_EQ(library->recordCount(), 4);
    EXPECT_EQ(namesOf(library->query(search("pepa"))),
              (QStringList{kSecond, QStringLiteral("Kopie_2026-05-01.kxr")}));
    EXPECT_EQ(namesOf(library->query(search("jana", "", "les"))),
              (QStringList{kThird, QStringLiteral("Kopie_2026-05-01.kxr")}));

    // A folder that is gone is reported; nothing indexed is lost.
    run = indexFolders(*library, {folder("zadna")});
    ASSERT_EQ(run.errors.size(), 1);
    EXPECT_TRUE(run.errors[0].startsWith(QString::fromUtf8("Složka neexistuje")));
    EXPECT_EQ(library->recordCount(), 4);
    EXPECT_EQ(library->folders(), (QStringList{folder("a"), folder("b")}));

    // A cancelled run reads nothing more.
    writeWorld(folder("a"), QStringLiteral("Nova_2026-07-01.kxr"), {{"Ema", "les", "A0"}});
    const std::atomic<bool> cancel{true};
    run = indexFolders(*library, {folder("a")}, {}, &cancel);
    EXPECT_TRUE(run.cancelled);
    EXPECT_EQ(run.counts.read, 0);
}

TEST_P(Indexed, TwoWritersAtOnceLoseAndDuplicateNothing) {
    for (int i = 0; i < 40; ++i)
        writeWorld(folder("c"), QStringLiteral("Svet%1_2026-08-01.kxr").arg(i),
                   {{"Ema", "les", "A0"}, {"Ota", "louka", "B0"}});
    std::unique_ptr<Library> second = openLibrary();
    ASSERT_TRUE(second);
    IndexResult one, two;
    std::thread other([&] {
        std::unique_ptr<Library> own = openLibrary();
        if (own)
            two = indexFolders(*own, {folder("c")}, {}, nullptr, 2);
    });
    one = indexFolders(*library, {folder("c")}, {}, nullptr, 2);
    other.join();
    EXPECT_TRUE(one.errors.isEmpty()) << one.errors.join('\n').toStdString();
    EXPECT_TRUE(two.errors.isEmpty()) << two.errors.join('\n').toStdString();
    EXPECT_EQ(library->recordCount(), 45);
    EXPECT_EQ(library->query(search("ema")).size(), 40u);
}

INSTANTIATE_TEST_SUITE_P(Engines, Indexed, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         engineName);

// The library file: a file that is no database is put aside and a new library made; a library
// of a newer program is refused and left as it is.
TEST(LibraryFile, DamagedIsSetAsideNewerIsRefused) {
    QTemporaryDir dir;
    const QString file = dir.path() + QStringLiteral("/library.sqlite");
    {
        QFile garbage(file);
        ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
        garbage.write(QByteArray(4096, 'x'));
    }
    LibraryLocation location;
    location.file = file;
    QString error, notice;
    {
        auto library = Library::open(location, &error, &notice);
        ASSERT_TRUE(library) << error.toStdString();
        EXPECT_TRUE(notice.startsWith(QString::fromUtf8("Knihovna záznamů byla poškozena")));
        EXPECT_EQ(library->recordCount(), 0);
    }
    const QStringList aside =
        QDir(dir.path()).entryList({QStringLiteral("library.sqlite.poskozena-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(QFileInfo(dir.path() + u'/' + aside[0]).size(), 4096);

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "newer");
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec("UPDATE meta SET value = '99' WHERE key = 'schema_version'");
    }
    QSqlDatabase::removeDatabase("newer");
    const QByteArray before = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    notice.clear();
    EXPECT_FALSE(Library::open(location, &error, &notice));
    EXPECT_TRUE(error.contains(QString::fromUtf8("novější verze programu"))) << error.toStdString();
    EXPECT_TRUE(notice.isEmpty());
}

// A library of the first version (without career totals) is brought up to date on opening.
TEST(LibraryFile, OlderVersionIsMigrated) {
    QTemporaryDir dir;
    LibraryLocation location;
    location.file = dir.path() + QStringLiteral("/library.sqlite");
    QString error;
    {
        auto library = Library::open(location, &error);
        ASSERT_TRUE(library) << error.toStdString();
        RecordEntry entry;
        entry.path = QStringLiteral("/z/Svet_2026-01-02.kxr");
        entry.hash = QStringLiteral("abc");
        EntryPlayer ema;
        ema.name = QStringLiteral("Ema");
        ema.team = QStringLiteral("les");
        entry.players.push_back(ema);
        ASSERT_TRUE(library->store({entry}));
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "older");
        db.setDatabaseName(location.file);
        ASSERT_TRUE(db.open());
        for (const char* sql : {"DROP TABLE career_totals", "DROP TABLE bookmarks",
                                "DELETE FROM meta WHERE key = 'generation'",
                                "UPDATE meta SET value = '1' WHERE key = 'schema_version'"})
            ASSERT_TRUE(QSqlQuery(db).exec(QString::fromLatin1(sql))) << sql;
    }
    QSqlDatabase::removeDatabase("older");
    auto library = Library::open(location, &error);
    ASSERT_TRUE(library) << error.toStdString();
    const std::vector<PlayerCareer> careers = library->careers();
    ASSERT_EQ(careers.size(), 1u);
    EXPECT_EQ(careers[0].gamesLes, 1);
    EXPECT_EQ(library->recordCount(), 1);
}

TEST(LibraryLocation, ReadsFilesAndServerUrls) {
    QString error;
    const auto server = parseLibraryLocation(
        QStringLiteral("postgresql://kx:tajne@db.example:6543/archiv"), &error);
    ASSERT_TRUE(server);
    EXPECT_EQ(server->engine, LibraryLocation::Engine::PostgreSQL);
    EXPECT_EQ(
        std::tuple(server->user, server->password, server->host, server->port, server->database),
        std::tuple(QStringLiteral("kx"), QStringLiteral("tajne"), QStringLiteral("db.example"),
                   6543, QStringLiteral("archiv")));
    EXPECT_EQ(server->displayName(), QStringLiteral("postgresql://kx@db.example:6543/archiv"));
    const auto socket =
        parseLibraryLocation(QStringLiteral("postgres://kx@/a?host=/run/pg"), &error);
    ASSERT_TRUE(socket);
    EXPECT_EQ(socket->host, QStringLiteral("/run/pg"));
    EXPECT_EQ(parseLibraryLocation(QString(), &error)->file, defaultLibraryFile());
    for (const char* bad : {"mysql://h/db", "postgresql://host/", "postgresql://h:x/db"}) {
        error.clear();
        EXPECT_FALSE(parseLibraryLocation(QString::fromLatin1(bad), &error)) << bad;
        EXPECT_TRUE(error.startsWith(QString::fromUtf8("Neplatná adresa knihovny"))) << bad;
    }
}
