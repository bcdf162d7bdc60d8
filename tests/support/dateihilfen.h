#pragma once

// File helpers shared by the support tests.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

inline QByteArray DateiInhalt(const QString &Pfad)
{
    QFile f(Pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline bool DateiAnlegen(const QString &Pfad, const QByteArray &Inhalt)
{
    QFile f(Pfad);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return f.write(Inhalt) == Inhalt.size();
}

// Sets the time the file's content was last written to Sekunden from now (negative: ago).
inline bool DateiZeitVerschieben(const QString &Pfad, qint64 Sekunden)
{
    timespec jetzt{};
    ::clock_gettime(CLOCK_REALTIME, &jetzt);
    jetzt.tv_sec += time_t(Sekunden);
    const timespec zeiten[2] = {jetzt, jetzt};
    return ::utimensat(AT_FDCWD, QFile::encodeName(Pfad).constData(), zeiten, 0) == 0;
}

// Sets the time the file's content was last written to exactly Zeit; the time of access stays.
inline bool DateiZeitSetzen(const QString &Pfad, const timespec &Zeit)
{
    const timespec zeiten[2] = {{0, UTIME_OMIT}, Zeit};
    return ::utimensat(AT_FDCWD, QFile::encodeName(Pfad).constData(), zeiten, 0) == 0;
}

// Lines of a CR LF text; the last break ends the last line.
inline QStringList CrLfZeilen(const QByteArray &Inhalt)
{
    QString text = QString::fromLatin1(Inhalt);
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

// Tells how often the file at Pfad (the file standing there now) has been read, by the closes of
// readers that did not write it, and whether it was taken from its place (moved or removed).
class LeseMelder
{
public:
    explicit LeseMelder(const QString &Pfad)
        : mFd(::inotify_init1(IN_CLOEXEC))
        , mEnde(::eventfd(0, EFD_CLOEXEC))
    {
        if (mFd >= 0)
            mWatch = ::inotify_add_watch(mFd, QFile::encodeName(Pfad).constData(),
                                         IN_CLOSE_NOWRITE | IN_MOVE_SELF | IN_DELETE_SELF);
    }
    ~LeseMelder()
    {
        if (mFd >= 0)
            ::close(mFd);
        if (mEnde >= 0)
            ::close(mEnde);
    }
    LeseMelder(const LeseMelder &) = delete;
    LeseMelder &operator=(const LeseMelder &) = delete;

    bool Bereit() const { return mFd >= 0 && mWatch >= 0 && mEnde >= 0; }
    bool Weggenommen() const { return mWeg; }

    // Ends a wait in Abwarten from another thread: the reader is done.
    void Aufhoeren() const { (void)::eventfd_write(mEnde, 1); }

    // Waits until the file has been read Anzahl times since the start, or was taken from its
    // place before; false when neither came before Aufhoeren or within WarteMs of the last read.
    bool Abwarten(int Anzahl, int WarteMs)
    {
        while (mGelesen < Anzahl && !mWeg) {
            pollfd p[2] = {{mFd, POLLIN, 0}, {mEnde, POLLIN, 0}};
            if (!Bereit() || ::poll(p, 2, WarteMs) <= 0 || !(p[0].revents & POLLIN))
                return false;
            alignas(inotify_event) char puffer[4096];
            const ssize_t n = ::read(mFd, puffer, sizeof puffer);
            if (n <= 0)
                return false;
            // In their order: a read after the file was taken away is not counted.
            for (ssize_t i = 0; i < n && mGelesen < Anzahl && !mWeg;) {
                const auto *e = reinterpret_cast<const inotify_event *>(puffer + i);
                if (e->mask & IN_CLOSE_NOWRITE)
                    ++mGelesen;
                if (e->mask & (IN_MOVE_SELF | IN_DELETE_SELF | IN_IGNORED))
                    mWeg = true;
                i += ssize_t(sizeof(inotify_event) + e->len);
            }
        }
        return true;
    }

private:
    int mFd = -1;
    int mWatch = -1;
    int mEnde = -1;
    int mGelesen = 0;
    bool mWeg = false;
};
