#pragma once

// Support module: paths, server settings file, error log.
//
// The error log (ErrSchreiben, LogSchreiben). All instances of the program write to the same
// log of the day, so each entry keeps to these rules:
//  1. The day's folder: log/<n>_<Weekday>/<module>.err in the program folder (LogVerzeichnis),
//     1_Monday to 7_Sunday, the layout the settings file's comment gives the other programs. A
//     weekday's log goes on from week to week; only the size limit (4) moves it aside. A folder
//     that cannot be made gets no entry.
//  2. The folder lock (OrdnerSperre on the day's folder) from the size check to the entry: two
//     instances never both move the log aside or make it, so neither moves away the other's new
//     log. It is the day folder's own lock, not the program folder's, so a settings read that
//     holds the program folder's lock can still write the log. After about 2 s without it the
//     entry goes on unlocked and says so once, in that same log.
//  3. The header ("<time>: Solvanor2004 Error File created." and an empty line) is made with the
//     file, whole and only under a free name (DateiErstellen): it stands once and first, also
//     where another instance or a writer without the lock makes the log at the same moment, and
//     a log is never emptied to be made again. A log found empty gets its header first.
//  4. The size limit: a log larger than MaxGroesseErr is moved aside to "<module>.err.BAK", over
//     the older one, before the next entry, which then makes a new log with its header. The
//     limit is the settings file's "MaxGroesseErr_Datei(kB)" (500 kB until it is read, at most
//     1000 kB, 0 never). A move that fails keeps the large log; a log that cannot be opened for
//     writing gets no entry.
//  5. An entry is one line, "<time>: <text>" and CR LF, appended in one write to a log that
//     exists, never to one the write would make (GanzAnhaengen). A piece cut short by a full
//     disk is taken off again: an entry that does not fit is left out whole, and the next one
//     is not glued to a cut line.
//  6. ErrSchreiben never raises, and without a Programm or a program folder it writes nothing.
//     What goes wrong with the log itself is neither logged nor shown, and the log's own name
//     is cleaned without a report (DateinameBereinigen with Melden false): the report would be
//     an entry of the log again.
// platform/DateiSystem.h has the system calls; docs/einstellungen-und-log.md what is promised.

#include "support/uIniDatei.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

// Start-up: forms the program's folder and file names from the executable's folder,
// creates the missing folders and reads the limits of [Messages].
void PfadeInitialisieren();
// The same for a given program folder.
void PfadeInitialisieren(const QString &Ordner);

// Date in the short and time in the long format of the system locale; no time at exactly midnight.
// The year has four digits and the time no zone name, as in "10.12.2026 13:18:02".
QString DatumZeitText(const QDateTime &Zeitpunkt);
QString DatumZeitText(const QDateTime &Zeitpunkt, const QLocale &Ort);
// The date alone, in the same short format.
QString DatumText(const QDate &Datum);
QString DatumText(const QDate &Datum, const QLocale &Ort);

// Appends one time-stamped entry to the error log of module Name; never raises.
void ErrSchreiben(const QString &Name, const QString &Text);
// The writer behind ErrSchreiben, with the size limit in bytes (0 or less: never moved aside).
void LogSchreiben(const QString &Name, const QString &Text, qint64 Grenze);
void LogSchreiben(const QString &Name, const QString &Text, qint64 Grenze, const QDateTime &Jetzt);
// The info entry for a folder whose lock another held too long, so the program went on without it.
QString SperreAufgegebenText(const QString &Ordner);
// The weekday folder of Datum under "log", with trailing separator.
QString LogVerzeichnis(const QDate &Datum);
// Blanks out characters that may not stand in a file name; Melden reports a slash inside a name.
void DateinameBereinigen(QString &Name, bool Melden = true);
// An executable's file name without its extension ("MiniQuorvel.exe" -> "MiniQuorvel").
QString ModulNameAusDatei(const QString &Dateiname);
