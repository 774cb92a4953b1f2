#pragma once

#include <QString>

#include <optional>

namespace kx {

// Where a record library lives: a SQLite file (the default, in the user's data folder) or a
// PostgreSQL database named by a URL "postgresql://user[:password]@host[:port]/dbname"
// (a "host=/folder" query names a Unix socket folder instead of a host).
struct LibraryLocation {
    enum class Engine { SQLite, PostgreSQL };
    Engine engine = Engine::SQLite;
    QString file; // SQLite
    QString host; // PostgreSQL
    int port = -1;
    QString user;
    QString password;
    QString database;

    // For messages: the file, or the URL without its password.
    QString displayName() const;
};

// The library file in the user's data folder.
QString defaultLibraryFile();

// The location a --db value or a setting names; empty means the default file. A URL that is
// not a PostgreSQL URL, or lacks the database name, gives nullopt and a message.
std::optional<LibraryLocation> parseLibraryLocation(const QString& text, QString* error);

} // namespace kx
