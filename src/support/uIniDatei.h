#pragma once

// The server settings file "Solvanor2004.INI", shared with the larger server program.
//
// Every read loads the whole file and writes it back whole (IniWertLesen). Other programs and
// further instances use the same file at the same time, so a read takes these steps in order:
//  1. The folder lock (OrdnerSperre, flock on the folder) from the load to the write-back:
//     instances of this program do not interleave their loads and write-backs and lose none of
//     each other's changes. After about 2 s without it the read goes on unlocked, so a holder
//     that hangs costs a moment, not the program.
//  2. The load with the file's identity (DateiLesen): which file, its size, time of change and
//     content. A missing file is made only under a free name (DateiErstellen), never over one
//     another program has just made.
//  3. A save in progress is left to finish: a file another program holds open for writing (a
//     refused lease) or one emptied less than 5 s ago is loaded again for up to 150 ms; then
//     the read gives its default and writes nothing, instead of replacing a half-written file.
//  4. The new text goes to a new file beside it, whole and on disk, so a crash or a full disk
//     leaves the old file as it was.
//  5. The check before the exchange: the file is still the one loaded (same file, size, time,
//     content, no writer). One that another program replaced or changed is loaded again and the
//     change made to its text, at most five times; then its text stays untouched.
//  6. The exchange in one step (renameat2 RENAME_EXCHANGE) and the swap back: the file taken
//     away is looked at once more; if another program changed it or put a file there between
//     the check and the exchange, that file goes back in its place, and so does any newer one
//     it put there meanwhile.
// Where no file can be made beside it, the file is written in place, only while it is still as
// loaded; without the exchange a plain rename follows the check.
// Where each step lives: IniWertLesen (uIniDatei.cpp) runs them in order. It holds the lock of
// 1 (platform/OrdnerSperre.h), waits for the save in progress of 3 (ImSpeichern, 150 ms, 5 s)
// and, after a change found in 5, loads again, five tries in all. uDateiSchreiben.h holds the
// load of 2 (DateiLesen, which also tells of another writer for 3), the making under a free
// name of 2 (DateiErstellen), and 4 to 6 with the check of 5 and the write in place
// (DateiErsetzenWennUnveraendert). platform/DateiSystem.h holds the system calls, among them
// the lease of 3 (AndererSchreibt) and the exchange of 6 (NamenTauschen).

#include <QDateTime>
#include <QString>
#include <QStringList>

// Current layout version of the file.
inline constexpr char IniVersionAktuell[] = "V.001.025";

// Value of Key in Section; Default when it is missing or anything fails. Creates, upgrades and
// writes the whole file back on every call, and adds a missing key with Default.
QString IniWertLesen(const QString &Section, const QString &Key, const QString &Default);
// 1 newer, 0 equal, -1 older than the current version, -99 malformed.
int IniVersionVergleichen(const QString &Version);

// The readers of [Messages] and [TCPIP].
qint32 GetShowTextTime();
qint32 GetShowErrTime();
qint32 GetMaxZeilenLog();
qint32 GetMaxZeilenErr();
qint64 GetMaxGroesseErr(); // bytes, at most 1,024,000
qint32 GetTCPServerTimeOut();
qint32 GetTCPWinPort();

// A signed 32-bit whole number, decimal or hexadecimal after "$", "x" or "0x".
bool IniGanzzahl(const QString &Text, qint32 &Wert);

// The fixed comment lines of the file header.
const QStringList &IniKopfKommentar();
// The header block: section line, stamp lines and comment, each without line break.
QStringList IniKopf(const QDateTime &Zeitpunkt);
// The whole content of a newly created file, with CR LF line breaks.
QByteArray IniNeueDatei(const QDateTime &Zeitpunkt);
