/*
 * Thin wrappers that hand one Linux system call its arguments and report its result as -1 or
 * false, leaving the reason in errno. The two stat readers share Uebernehmen to fill DateiAngaben.
 * GanzAnhaengen is the only function that opens and closes a descriptor itself; the others work on
 * a descriptor the caller got from DateiOeffnen and must close again, for example with
 * DateiSchliessen.
 */
#include "platform/DateiSystem.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void Uebernehmen(const struct stat &Info, DateiAngaben &Angaben)
{
    Angaben.Geraet = Info.st_dev;
    Angaben.Knoten = Info.st_ino;
    Angaben.Modus = Info.st_mode;
    Angaben.Groesse = Info.st_size;
    Angaben.Geschrieben = Info.st_mtim;
    Angaben.Regulaer = S_ISREG(Info.st_mode);
}

} // namespace

int DateiOeffnen(const QByteArray &Name, DateiZugriff Art)
{
    switch (Art) {
    case DateiZugriff::Lesen:
        return ::open(Name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    case DateiZugriff::LesenHalten:
        return ::open(Name.constData(), O_RDONLY | O_CLOEXEC);
    case DateiZugriff::Schreiben:
        return ::open(Name.constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    case DateiZugriff::Anhaengen:
        return ::open(Name.constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
    case DateiZugriff::Neu:
        // O_EXCL with O_CREAT makes the open fail with EEXIST when the name is already taken.
        return ::open(Name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    }
    // Reached only by an Art outside the enumerators, which fails as an invalid argument.
    errno = EINVAL;
    return -1;
}

int DateiSchliessen(int Fd, int Fehler)
{
    // A close error counts only when no earlier error was given: with Fehler ENOSPC and a failing
    // close, ENOSPC is returned.
    if (::close(Fd) != 0 && Fehler == 0)
        return errno;
    return Fehler;
}

bool DateiAngabenLesen(int Fd, DateiAngaben &Angaben)
{
    struct stat info{};
    if (::fstat(Fd, &info) != 0)
        return false;
    Uebernehmen(info, Angaben);
    return true;
}

bool PfadAngabenLesen(const QByteArray &Name, DateiAngaben &Angaben, bool VerweisFolgen)
{
    struct stat info{};
    if ((VerweisFolgen ? ::stat(Name.constData(), &info) : ::lstat(Name.constData(), &info)) != 0)
        return false;
    Uebernehmen(info, Angaben);
    return true;
}

bool AllesSchreiben(int Fd, const QByteArray &Daten)
{
    qint64 geschrieben = 0;
    while (geschrieben < Daten.size()) {
        // pwrite at offset geschrieben writes from the start of the file, whatever the
        // descriptor's position. For 10 bytes written 6 at a time, the second call writes 4 at
        // offset 6. Empty Daten skips the loop and returns true.
        const ssize_t n = ::pwrite(Fd, Daten.constData() + geschrieben, size_t(Daten.size() - geschrieben),
                                   off_t(geschrieben));
        // A write interrupted before it wrote anything is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of zero bytes would loop forever, so it is reported as a full disk.
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        geschrieben += n;
    }
    return true;
}

bool PlatzReservieren(int Fd, qint64 Laenge)
{
    // Blocks beyond the end are reserved without growing the file, so that a failed
    // reservation leaves it as it was.
    return Laenge <= 0 || ::fallocate(Fd, FALLOC_FL_KEEP_SIZE, 0, off_t(Laenge)) == 0 || errno == EOPNOTSUPP
           || errno == ENOSYS;
}

bool DateiKuerzen(int Fd, qint64 Laenge)
{
    return ::ftruncate(Fd, off_t(Laenge)) == 0;
}

bool AufPlatte(int Fd)
{
    return ::fsync(Fd) == 0;
}

bool RechteSetzen(int Fd, mode_t Modus)
{
    return ::fchmod(Fd, Modus) == 0;
}

bool GanzAnhaengen(const QByteArray &Name, const QByteArray &Daten)
{
    const int fd = DateiOeffnen(Name, DateiZugriff::Anhaengen);
    if (fd < 0)
        return false;
    const ssize_t n = ::write(fd, Daten.constData(), size_t(Daten.size()));
    // Nothing needs taking off when everything was written or nothing was.
    if (n > 0 && n < Daten.size()) {
        // The piece went to the end in one run up to where the disk ran full: that piece goes.
        const off_t ende = ::lseek(fd, 0, SEEK_CUR);
        // After an O_APPEND write the position is the end of the piece, so ende - n is the length
        // the file had before.
        if (ende >= n)
            (void)::ftruncate(fd, ende - n);
    }
    const bool geschlossen = ::close(fd) == 0;
    // A complete write still fails when the close fails.
    return n == Daten.size() && geschlossen;
}

bool AndererSchreibt(int LeseFd)
{
    // A lease broken in that instant is signalled with SIGURG, which is ignored, instead of
    // SIGIO, which would end the program.
    if (::fcntl(LeseFd, F_SETSIG, SIGURG) != 0)
        return false;
    // A granted lease means no writer; it is given up at once, so nothing is left held.
    if (::fcntl(LeseFd, F_SETLEASE, F_RDLCK) == 0) {
        ::fcntl(LeseFd, F_SETLEASE, F_UNLCK);
        return false;
    }
    // Only EAGAIN means an open for writing; any other refusal answers false.
    return errno == EAGAIN;
}

bool NamenTauschen(const QByteArray &A, const QByteArray &B)
{
    return ::renameat2(AT_FDCWD, A.constData(), AT_FDCWD, B.constData(), RENAME_EXCHANGE) == 0;
}

bool UmbenennenWennFrei(const QByteArray &Von, const QByteArray &Nach)
{
    return ::renameat2(AT_FDCWD, Von.constData(), AT_FDCWD, Nach.constData(), RENAME_NOREPLACE) == 0;
}

bool Umbenennen(const QByteArray &Von, const QByteArray &Nach)
{
    return ::rename(Von.constData(), Nach.constData()) == 0;
}

bool NameHinzufuegen(const QByteArray &Von, const QByteArray &Nach)
{
    return ::link(Von.constData(), Nach.constData()) == 0;
}

bool NameEntfernen(const QByteArray &Name)
{
    return ::unlink(Name.constData()) == 0;
}
