#include "support/uDateiSchreiben.h"

#include "platform/DateiSystem.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>

namespace {

QString SystemGrund(int Fehler)
{
    return QString::fromLocal8Bit(std::strerror(Fehler));
}

std::function<void(ErsetzenSchritt)> &Haken()
{
    static std::function<void(ErsetzenSchritt)> haken;
    return haken;
}

void Schritt(ErsetzenSchritt S)
{
    if (Haken())
        Haken()(S);
}

bool GleicheZeit(const timespec &A, const timespec &B)
{
    return A.tv_sec == B.tv_sec && A.tv_nsec == B.tv_nsec;
}

// The file at Name is the one Stand describes: the same file, not written since, with the same
// content, and no other program has it open for writing.
bool WieGelesen(const QByteArray &Name, const DateiStand &Stand)
{
    DateiStand jetzt;
    return DateiLesen(QFile::decodeName(Name), jetzt) == Lesung::Gelesen && !jetzt.InArbeit
           && jetzt.Geraet == Stand.Geraet && jetzt.Knoten == Stand.Knoten && jetzt.Groesse == Stand.Groesse
           && GleicheZeit(jetzt.Geschrieben, Stand.Geschrieben) && jetzt.Inhalt == Stand.Inhalt;
}

constexpr int Veraendert = -2;

// Writes over the old bytes of the file from the start and cuts it to the new length. The room
// is reserved before the first byte changes. With Stand, only a file still as it was read is
// written (else Veraendert). -1 when the file cannot be opened for writing, else 0 or the
// error number.
int ImOrtSchreiben(const QByteArray &Name, const QByteArray &Daten, const DateiStand *Stand = nullptr)
{
    // Checked through a descriptor of its own that only reads: a lease tells of other writers
    // only where this program holds the file open for reading alone.
    if (Stand && !WieGelesen(Name, *Stand)) {
        DateiAngaben da;
        return !PfadAngabenLesen(Name, da) && errno != ENOENT ? -1 : Veraendert;
    }
    const int fd = DateiOeffnen(Name, DateiZugriff::Schreiben);
    if (fd < 0)
        return Stand && errno == ENOENT ? Veraendert : -1; // removed since it was read
    DateiAngaben info;
    if (!DateiAngabenLesen(fd, info) || !info.Regulaer)
        return DateiSchliessen(fd, EINVAL);
    if (Stand && (info.Geraet != Stand->Geraet || info.Knoten != Stand->Knoten)) {
        DateiSchliessen(fd);
        return Veraendert;
    }
    // The room is reserved first, so that a full disk leaves the file as it was.
    if (!PlatzReservieren(fd, Daten.size()))
        return DateiSchliessen(fd, errno);
    if (!AllesSchreiben(fd, Daten) || !DateiKuerzen(fd, Daten.size()) || !AufPlatte(fd))
        return DateiSchliessen(fd, errno);
    return DateiSchliessen(fd, 0);
}

// A file of its own beside Ziel holding Daten, on disk and closed, its name in Neu; with
// Modus (not 0) as its permissions. 0 or the error number; Angelegt tells whether a file could
// be made there at all. Nothing is left behind on failure.
int NeueDateiDaneben(const QByteArray &Ziel, const QByteArray &Daten, mode_t Modus, QByteArray &Neu, bool &Angelegt)
{
    Angelegt = false;
    int fd = -1;
    for (int versuch = 0; fd < 0 && versuch < 16; ++versuch) {
        Neu = Ziel + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        fd = DateiOeffnen(Neu, DateiZugriff::Neu);
        if (fd < 0 && errno != EEXIST)
            return errno;
    }
    if (fd < 0)
        return EEXIST;
    Angelegt = true;
    if (Modus != 0)
        (void)RechteSetzen(fd, Modus); // a file of another owner keeps what it can
    const int nummer = DateiSchliessen(fd, AllesSchreiben(fd, Daten) && AufPlatte(fd) ? 0 : errno);
    if (nummer != 0)
        NameEntfernen(Neu);
    return nummer;
}

// The file a path names in the end, symbolic links followed, as a save writes through them.
QByteArray Endziel(const QString &Pfad)
{
    QFileInfo info(Pfad);
    for (int tiefe = 0; info.isSymLink() && tiefe < 32; ++tiefe)
        info.setFile(info.symLinkTarget());
    return QFile::encodeName(info.filePath());
}

// The same file as the one open as Fd.
bool DieselbeDatei(const DateiAngaben &Info, int Fd)
{
    DateiAngaben offen;
    return DateiAngabenLesen(Fd, offen) && offen.Geraet == Info.Geraet && offen.Knoten == Info.Knoten;
}

// After an exchange that took away a file another writer had put in place or changed after the
// check: the file at Neu goes back to Ziel. What that exchange takes away must be the text put
// there here (open as Eigen); a file that another writer put in its place meanwhile is newer
// than the one held and goes back in turn. The files compared are held open, so that none of
// their numbers is given to a file made meanwhile.
void Zuruecktauschen(const QByteArray &Neu, const QByteArray &Ziel, int Eigen)
{
    int erwartet = Eigen;
    for (int runde = 0; runde < 16; ++runde) {
        const int gehalten = DateiOeffnen(Neu, DateiZugriff::Lesen);
        DateiAngaben heraus;
        const bool getauscht = gehalten >= 0 && NamenTauschen(Neu, Ziel) && PfadAngabenLesen(Neu, heraus, false);
        const bool fertig = !getauscht || DieselbeDatei(heraus, erwartet);
        if (erwartet != Eigen)
            DateiSchliessen(erwartet);
        erwartet = gehalten;
        if (fertig)
            break;
    }
    if (erwartet >= 0 && erwartet != Eigen)
        DateiSchliessen(erwartet);
}

} // namespace

void ErsetzenHakenSetzen(std::function<void(ErsetzenSchritt)> Neu)
{
    Haken() = std::move(Neu);
}

Lesung DateiLesen(const QString &Pfad, DateiStand &Stand)
{
    Stand = DateiStand();
    // Not blocking: a pipe in the file's place is no file to wait for.
    const int fd = DateiOeffnen(QFile::encodeName(Pfad), DateiZugriff::Lesen);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? Lesung::Fehlt : Lesung::Fehler;
    DateiAngaben info;
    QFile f;
    if (!DateiAngabenLesen(fd, info) || !info.Regulaer
        || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        DateiSchliessen(fd);
        return Lesung::Fehler;
    }
    Stand.Geraet = info.Geraet;
    Stand.Knoten = info.Knoten;
    Stand.Modus = info.Modus;
    Stand.Groesse = info.Groesse;
    Stand.Geschrieben = info.Geschrieben;
    Stand.InArbeit = AndererSchreibt(fd);
    Stand.Inhalt = f.readAll();
    return f.error() == QFileDevice::NoError ? Lesung::Gelesen : Lesung::Fehler;
}

bool DateiSchreiben(const QString &Pfad, const QByteArray &Daten, QString *Grund)
{
    QSaveFile f(Pfad);
    // No direct-write fallback: it empties the file before writing it.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        const int fehler = ImOrtSchreiben(QFile::encodeName(Pfad), Daten);
        if (fehler != 0 && Grund)
            *Grund = fehler < 0 ? f.errorString() : SystemGrund(fehler);
        return fehler == 0;
    }
    // Unbuffered, so that every failed or short write shows here: the commit misses a failed
    // flush and would put the cut file in place of the old one.
    bool ok = true;
    qint64 geschrieben = 0;
    while (ok && geschrieben < Daten.size()) {
        // After a short write the next one gives the reason (a full disk, say).
        const qint64 n = f.write(Daten.constData() + geschrieben, Daten.size() - geschrieben);
        if (n <= 0)
            ok = false;
        else
            geschrieben += n;
    }
    ok = ok && f.error() == QFileDevice::NoError;
    if (ok)
        ok = f.commit();
    if (!ok) {
        if (Grund) {
            *Grund = f.errorString();
            if (f.error() == QFileDevice::NoError || Grund->isEmpty())
                *Grund = QStringLiteral("Die Datei konnte nicht vollständig geschrieben werden.");
        }
        f.cancelWriting(); // the new file is dropped with f
    }
    return ok;
}

Erstellung DateiErstellen(const QString &Pfad, const QByteArray &Daten, QString *Grund)
{
    const auto fehler = [Grund](int Nummer) {
        if (Grund)
            *Grund = SystemGrund(Nummer);
        return Erstellung::Fehler;
    };
    const QByteArray ziel = QFile::encodeName(Pfad);
    // The content goes to a file of its own beside the target first.
    QByteArray neu;
    bool angelegt = false;
    int nummer = NeueDateiDaneben(ziel, Daten, 0, neu, angelegt);
    if (nummer != 0)
        return fehler(nummer);
    // Put in place only under a free name.
    if (UmbenennenWennFrei(neu, ziel))
        return Erstellung::Erstellt;
    nummer = errno;
    if (nummer == EINVAL || nummer == ENOSYS) {
        // A file system without that kind of rename: a second name for the file, which is
        // given only where the name is free.
        nummer = NameHinzufuegen(neu, ziel) ? 0 : errno;
    }
    NameEntfernen(neu);
    if (nummer == 0)
        return Erstellung::Erstellt;
    if (nummer == EEXIST)
        return Erstellung::Vorhanden;
    return fehler(nummer);
}

Ersetzung DateiErsetzenWennUnveraendert(const QString &Pfad, const QByteArray &Daten, const DateiStand &Stand,
                                        QString *Grund)
{
    const auto fehler = [Grund](int Nummer) {
        if (Grund)
            *Grund = SystemGrund(Nummer);
        return Ersetzung::Fehler;
    };
    const QByteArray ziel = Endziel(Pfad);
    QByteArray neu;
    bool angelegt = false;
    const int nummer = NeueDateiDaneben(ziel, Daten, Stand.Modus & 07777, neu, angelegt);
    if (!angelegt) {
        // No new file beside it: the file itself is written, if it is still as it was read.
        const int imOrt = ImOrtSchreiben(ziel, Daten, &Stand);
        if (imOrt == Veraendert)
            return Ersetzung::Geaendert;
        if (imOrt != 0)
            return fehler(imOrt < 0 ? nummer : imOrt);
        return Ersetzung::Ersetzt;
    }
    if (nummer != 0)
        return fehler(nummer);
    const auto verwerfen = [&neu](Ersetzung Ergebnis) {
        NameEntfernen(neu);
        return Ergebnis;
    };
    // Held open, so that no file made meanwhile can take its number while the files are told
    // apart below.
    const int eigen = DateiOeffnen(neu, DateiZugriff::LesenHalten);
    if (eigen < 0)
        return verwerfen(fehler(errno));
    const auto schliessen = qScopeGuard([&] { DateiSchliessen(eigen); });
    Schritt(ErsetzenSchritt::Pruefen);
    if (!WieGelesen(ziel, Stand))
        return verwerfen(Ersetzung::Geaendert);
    Schritt(ErsetzenSchritt::Geprueft);
    // Exchanged in one step, the file that stood there until now can be looked at once more.
    if (NamenTauschen(neu, ziel)) {
        Schritt(ErsetzenSchritt::Getauscht);
        if (WieGelesen(neu, Stand))
            return verwerfen(Ersetzung::Ersetzt);
        Zuruecktauschen(neu, ziel, eigen);
        return verwerfen(Ersetzung::Geaendert);
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return verwerfen(fehler(errno));
    // A file system without exchange: the plain rename right after the check.
    if (Umbenennen(neu, ziel))
        return Ersetzung::Ersetzt;
    const int grund = errno;
    return verwerfen(fehler(grund));
}
