#pragma once

// The Linux file calls behind the shared files (the settings file, the error log): open
// descriptors, what the system knows of a file, the one-step exchange of two names, leases.
// Each function fails as its system call does: -1 or false, with the reason left in errno.
// Names are paths in the file system's encoding (QFile::encodeName).

#include <QByteArray>
#include <QtGlobal>

#include <sys/types.h>
#include <time.h>

// What the system tells of a file (stat).
struct DateiAngaben
{
    dev_t Geraet = 0;
    ino_t Knoten = 0;       // with Geraet: which file it is, whatever its name
    mode_t Modus = 0;       // type and permissions
    qint64 Groesse = 0;
    timespec Geschrieben{}; // last change of the content
    bool Regulaer = false;  // a plain file, no folder, pipe or device
};

enum class DateiZugriff {
    Lesen,       // read only; a file held under another's lease does not make the open wait
    LesenHalten, // read only, held so that the file keeps its number while files are compared
    Schreiben,   // write in place; never made
    Anhaengen,   // every write goes to the end; never made
    Neu,         // made here and written, only under a free name (permissions 0666 less umask)
};

// A descriptor for Name, closed on exec; -1 on failure.
int DateiOeffnen(const QByteArray &Name, DateiZugriff Art);
// Closes Fd; the error Fehler given wins over one of the close. 0 or the error number.
int DateiSchliessen(int Fd, int Fehler = 0);

// What the system tells of the file open as Fd, or of the file at Name; a symbolic link at
// Name is itself described where VerweisFolgen is false.
bool DateiAngabenLesen(int Fd, DateiAngaben &Angaben);
bool PfadAngabenLesen(const QByteArray &Name, DateiAngaben &Angaben, bool VerweisFolgen = true);

// All of Daten from the start of the file on (a write that stops short fails with ENOSPC).
bool AllesSchreiben(int Fd, const QByteArray &Daten);
// Reserves room for Laenge bytes without growing the file, so that a later write of that many
// bytes cannot run out of disk. True also where the file system reserves nothing.
bool PlatzReservieren(int Fd, qint64 Laenge);
// Cuts the file to Laenge bytes.
bool DateiKuerzen(int Fd, qint64 Laenge);
// Everything written is on the disk.
bool AufPlatte(int Fd);
// Sets the permissions of the file open as Fd.
bool RechteSetzen(int Fd, mode_t Modus);
// Daten appended in one write to the file Name, which must exist; a piece cut short by a full
// disk is taken off again, so the file ends as before or with all of Daten.
bool GanzAnhaengen(const QByteArray &Name, const QByteArray &Daten);

// Another open file description has the file open for writing. Asked through a read lease
// (fcntl F_SETLEASE), which is refused exactly then and, taken, given back at once. Where the
// system grants no lease (not the file's owner, a file system without leases) nothing is
// known: false.
bool AndererSchreibt(int LeseFd);

// Exchanges the files at A and B in one step (renameat2 RENAME_EXCHANGE); EINVAL, ENOSYS or
// EOPNOTSUPP where the file system cannot.
bool NamenTauschen(const QByteArray &A, const QByteArray &B);
// Gives the file Von the name Nach only where Nach is free (renameat2 RENAME_NOREPLACE);
// EINVAL or ENOSYS where the file system cannot.
bool UmbenennenWennFrei(const QByteArray &Von, const QByteArray &Nach);
// Gives the file Von the name Nach, replacing a file there in one step (rename).
bool Umbenennen(const QByteArray &Von, const QByteArray &Nach);
// A second name Nach for the file Von, given only where Nach is free (link).
bool NameHinzufuegen(const QByteArray &Von, const QByteArray &Nach);
// Removes the name (unlink).
bool NameEntfernen(const QByteArray &Name);
