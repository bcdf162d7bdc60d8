/*
 * Simulates the controller on the far end of the serial line. Incoming bytes are echoed, sometimes
 * with planned echo faults, and split into CR-terminated frames. Each frame is checked and
 * answered from an in-memory register map: status, fault slots, firmware words, clock, weekly
 * program, fermentation program and Nivorell program. Per-register plans can hold a reply back or
 * send the previous one instead, and queued reply faults change the reply itself. Every outgoing
 * byte goes through one queue that a precise single-shot timer drains, either at once or paced at
 * 9600 baud with the line shared by successive chunks.
 */
#include "simulator/QuorvelSimulator.h"

#include <QDate>
#include <QPointer>

#include <utility>

namespace {

// Cap on the received-frame log; once it is reached, zeileVerarbeiten drops the oldest frame
// before appending the new one.
constexpr int MaxFrameLog = 100000;
// 10 bits per byte at 9600 baud.
constexpr double ByteZeitUs = 10.0 * 1000000.0 / 9600.0;

// Clamps to 0..0xFFFF, then writes uppercase hex padded to four characters: 300 gives "012C", -5
// gives "0000".
QByteArray wort(int wert)
{
    return QByteArray::number(qBound(0, wert, 0xFFFF), 16).toUpper().rightJustified(4, '0');
}

// Sums all bytes plus zusatz and keeps the low byte as two uppercase hex digits; "AB" gives
// 0x41+0x42 = "83". A zusatz of 1 yields a checksum that is off by one.
QByteArray pruefsumme(const QByteArray &text, int zusatz = 0)
{
    int summe = zusatz;
    for (const char c : text)
        summe += static_cast<unsigned char>(c);
    return QByteArray::number(summe & 0xFF, 16).toUpper().rightJustified(2, '0');
}

// Rejects lowercase hex, so a frame with "00ab" as its register is answered with code 84.
bool istHex4(const QByteArray &w)
{
    if (w.size() != 4)
        return false;
    for (const char c : w)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    return true;
}

bool istDez4(const QByteArray &w)
{
    if (w.size() != 4)
        return false;
    for (const char c : w)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Returns -1 for anything that is not four uppercase hex digits, so callers can test for a
// negative value.
int hexWert(const QByteArray &w)
{
    return istHex4(w) ? w.toInt(nullptr, 16) : -1;
}

// Wire field of a temperature or humidity.
QByteArray skaliert(int wert)
{
    // Offset by 80 and scaled by 5: 25 gives 525, which is "020D", and -10 gives 350. Anything
    // below -80 clamps to "0000" through wort.
    return wort(5 * (wert + 80));
}

// Four words from word index, "0000" beyond the stored words.
QByteArray block(const QByteArray &text, int index)
{
    // Reading the last weekly register, index 27, takes word 27 and pads words 28 to 30 with
    // "0000", so every read carries 16 data characters.
    QByteArray daten;
    for (int i = index; i < index + 4; ++i) {
        const QByteArray w = text.mid(4 * i, 4);
        daten += w.size() == 4 ? w : QByteArray("0000");
    }
    return daten;
}

// Truncates or pads with '0' characters, so every stored program keeps the length its registers
// expect.
QByteArray aufLaenge(const QByteArray &text, int laenge)
{
    QByteArray t = text.left(laenge);
    while (t.size() < laenge)
        t += '0';
    return t;
}

// Fourteen words, 56 characters; the word at character offset 40 is the duration that the older
// layout lacks.
QByteArray standardGaerProgramm(int nr)
{
    return wort(nr) + wort(30) + skaliert(-10) + skaliert(2) + wort(600 + 10 * nr) + skaliert(5) + skaliert(80)
        + wort(120) + skaliert(25) + skaliert(85) + wort(10) + skaliert(20) + skaliert(70) + wort(30);
}

// The same program in the older 13-field layout: without the "AB" duration (field 11).
QByteArray standardGaerProgrammAlt(int nr)
{
    return standardGaerProgramm(nr).remove(40, 4);
}

QByteArray standardNivorell(int nr)
{
    // The program number and then eight triples give 25 words, 100 characters, which matches the
    // 25 writable Nivorell registers.
    QByteArray t = wort(nr);
    for (int i = 0; i < 8; ++i)
        t += wort(30 + 10 * i + nr) + skaliert(-5 + 3 * i) + skaliert(60 + 2 * i);
    return t;
}

QByteArray standardWochenprogramm()
{
    // Seven days of four words give 112 characters, one word for each of the 28 weekly registers.
    QByteArray t;
    for (int tag = 0; tag < 7; ++tag)
        t += wort(tag + 1) + wort(1) + wort((tag + 1) % 7 + 1) + wort(360 + 30 * tag);
    return t;
}

} // namespace

QuorvelSimulator::QuorvelSimulator(const QString &adresse, QObject *parent)
    : QObject(parent), m_adresse(adresse)
{
    // The firmware words set here decide, through alteFirmware, which clock register layout reads
    // and writes use.
    m_status = standardStatus();
    setAlteFirmware(false);
    m_wochPrg = standardWochenprogramm();
    for (int i = 0; i < ProgrammAnzahl; ++i) {
        m_gaer[i] = standardGaerProgramm(i + 1);
        m_gaerAlt[i] = standardGaerProgrammAlt(i + 1);
        m_nv[i] = standardNivorell(i + 1);
    }
    // m_uhr is the single time base for the due times of every queued output chunk.
    m_uhr.start();
    // Single shot: pumpen re-arms the timer itself with the wait until the next byte or chunk is
    // due.
    m_pumpe.setSingleShot(true);
    m_pumpe.setTimerType(Qt::PreciseTimer);
    connect(&m_pumpe, &QTimer::timeout, this, &QuorvelSimulator::pumpen);
}

QuorvelSimulator::~QuorvelSimulator() = default;

// Sixty-four characters; the weekday sits at 32, ddmm at 36, yyyy at 40, hhmm at 44 and the summer
// flag at 48, the positions uhrInStatus writes to.
QByteArray QuorvelSimulator::standardStatus()
{
    // No faults, mode 3, phase 4, program 1, 25 °C of 26 °C, 75 % of 80 %, Wednesday
    // 09.12.2026 14:30 winter time, outputs Licht, Heizen 1, Befeuchten, Kompressor A.
    return QByteArray("0000") + "0003" + "0004" + "0001" + skaliert(25) + skaliert(26) + skaliert(75) + skaliert(80)
        + "0003" + "09122026" + "1430" + "0000" + "0162" + "0000" + "0050";
}

// --- Line -------------------------------------------------------------------------------------

void QuorvelSimulator::empfangen(const QByteArray &bytes)
{
    // Echo passes straight through only while no echo fault is planned and no partial line is
    // buffered; otherwise the echo is collected per line, so that bytes already buffered are not
    // overtaken.
    if (m_echo && m_echoPlaene.isEmpty() && m_echoZeile.isEmpty()) {
        ausgeben(bytes);
    } else if (m_echo) {
        // Echo faults act on whole lines: the echo waits for the line's CR.
        for (const char c : bytes) {
            m_echoZeile.append(c);
            if (c == '\r')
                echoAusgeben(std::exchange(m_echoZeile, {}));
        }
    }
    // A line that grows past MaxZeile is cleared and everything up to the next CR is dropped,
    // including the character that overflowed it.
    for (const char c : bytes) {
        if (c == '\r') {
            if (m_zeileVerwerfen) {
                m_zeileVerwerfen = false;
                m_zeile.clear();
                continue;
            }
            // The CR stays in the frame for the log and the pacing time; antwortBilden gets the
            // frame without it.
            const QByteArray frame = m_zeile + '\r';
            m_zeile.clear();
            zeileVerarbeiten(frame);
        } else if (m_zeileVerwerfen) {
            continue;
        } else if (m_zeile.size() >= MaxZeile) {
            m_zeile.clear();
            m_zeileVerwerfen = true;
        } else {
            m_zeile.append(c);
        }
    }
}

void QuorvelSimulator::echoAusgeben(const QByteArray &zeile)
{
    if (m_echoPlaene.isEmpty()) {
        ausgeben(zeile);
        return;
    }
    // Each plan covers rest lines; the first plan is used up before the next one starts.
    const EchoStoerung art = m_echoPlaene.first().art;
    if (--m_echoPlaene.first().rest <= 0)
        m_echoPlaene.removeFirst();
    switch (art) {
    case EchoDoppelt:
        ausgeben(zeile + zeile);
        break;
    // Flips the low bit of byte 12, the first character of the data field; lines of 12 bytes or
    // fewer are echoed unchanged.
    case EchoBeschaedigt: {
        QByteArray z = zeile;
        if (z.size() > 12)
            z[12] = char(z[12] ^ 0x01);
        ausgeben(z);
        break;
    }
    case EchoFehlt:
        break;
    }
}

void QuorvelSimulator::echoStoeren(EchoStoerung art, int anzahlFrames)
{
    // A count of zero or less is ignored; plans queue in the order they were added.
    if (anzahlFrames > 0)
        m_echoPlaene.append({art, anzahlFrames});
}

void QuorvelSimulator::zeileVerarbeiten(const QByteArray &frame)
{
    // A lost frame is neither logged nor answered, and it does not release held-back replies
    // either.
    if (m_verlieren > 0) {
        --m_verlieren;
        return;
    }
    if (m_frames.size() >= MaxFrameLog)
        m_frames.removeFirst();
    m_frames.append(frame);
    emit frameEmpfangen(frame);

    // Replies held back leave now, ahead of this frame's own.
    const QList<QByteArray> spaet = std::exchange(m_zurueckgehalten, {});
    // Held replies bypass antwortSenden, so reply faults do not touch them, but under pacing they
    // still wait out the current request's line time.
    for (const QByteArray &a : spaet) {
        emit antwortGebildet(a);
        ausgeben(a, 0, anfrageZeitUs(frame));
    }

    // An empty reply means a wrong address or an unknown register: the line stays silent.
    QByteArray antwort = antwortBilden(frame.chopped(1));
    if (antwort.isEmpty())
        return;
    // Plans are keyed by the register number in the frame; a register that is not hex gives -1 and
    // matches no plan.
    const int reg = hexWert(frame.mid(8, 4));
    // Uses up one count of the register's plan, erases the plan when the count reaches zero, and
    // reports whether the plan applied.
    const auto zaehlen = [reg](QHash<int, int> &plan) {
        const auto it = plan.find(reg);
        if (it == plan.end())
            return false;
        if (--it.value() <= 0)
            plan.erase(it);
        return true;
    };
    // The fresh reply is stored even when the previous one is sent, so a second planned repeat
    // sends this frame's own reply.
    const QByteArray vorige = std::exchange(m_letzteAntwort, antwort);
    if (!vorige.isEmpty() && zaehlen(m_vorige))
        antwort = vorige;
    // A held reply skips antwortSenden and therefore consumes no reply-fault plan.
    if (zaehlen(m_halten)) {
        m_zurueckgehalten.append(antwort);
        emit antwortZurueckgehalten(antwort);
        return;
    }
    antwortSenden(frame, antwort);
}

void QuorvelSimulator::antwortZurueckhalten(int reg, int anzahl)
{
    // Counts for the same register add up across calls.
    if (anzahl > 0)
        m_halten[reg] += anzahl;
}

void QuorvelSimulator::vorigeAntwortGeben(int reg, int anzahl)
{
    if (anzahl > 0)
        m_vorige[reg] += anzahl;
}

QByteArray QuorvelSimulator::antwortBilden(const QByteArray &z)
{
    const QByteArray adresse = m_adresse.toLatin1();
    // Frames for another address get no reply at all, not an error code.
    if (z.size() < 4 || z.left(4) != adresse)
        return {};

    const QByteArray reg = z.mid(8, 4);
    // Success replies carry the function code and error replies carry the error code; a register
    // that is not hex is echoed as "0000".
    const auto zeile = [&](const QByteArray &code, const QByteArray &daten) {
        const QByteArray text = adresse + "58" + code + (istHex4(reg) ? reg : QByteArray("0000")) + daten;
        return text + pruefsumme(text) + '\r';
    };

    // The checks run in a fixed order: a frame shorter than 18 characters (address, "58",
    // function, register, data, checksum) gets 86 even if its checksum is also wrong.
    if (z.size() != 18)
        return zeile("86", "0000");
    if (z.mid(16, 2) != pruefsumme(z.left(16)))
        return zeile("83", "0000");
    if (z.mid(4, 2) != "58")
        return zeile("82", "0000");
    const QByteArray funktion = z.mid(6, 2);
    if (funktion != "10" && funktion != "11")
        return zeile("88", "0000");
    if (!istHex4(reg))
        return zeile("84", "0000");

    const int r = reg.toInt(nullptr, 16);
    const QByteArray daten = z.mid(12, 4);
    bool bekannt = false;
    // Function 10 reads and function 11 writes; an unknown register gets no reply, and a
    // successful write echoes its data word.
    if (funktion == "10") {
        const QByteArray gelesen = lesen(r, &bekannt);
        return bekannt ? zeile(funktion, gelesen) : QByteArray();
    }
    const QByteArray code = schreiben(r, daten, &bekannt);
    if (!bekannt)
        return {};
    return code.isEmpty() ? zeile(funktion, daten) : zeile(code, "0000");
}

QByteArray QuorvelSimulator::lesen(int r, bool *bekannt) const
{
    *bekannt = true;
    // The status reply is prefixed with "0010".
    if (r == RegStatus)
        return "0010" + status();
    // Fault slots sit on every fifth register. The code's hex word is padded with zeros or cut
    // from the left to m_stoerDatenLaenge characters: with a length of 2, "0123" becomes "23".
    if (r >= RegStoerung1 && r < RegStoerung1 + 5 * StoerSlots && (r - RegStoerung1) % 5 == 0)
        return wort(m_stoercodes[(r - RegStoerung1) / 5]).rightJustified(m_stoerDatenLaenge, '0').right(m_stoerDatenLaenge);
    if (r == RegFirmware1 || r == RegFirmware2)
        return m_firmware[r - RegFirmware1];
    // Firmware 352 and later uses the RegUhr352 block; older firmware uses three RegUhrAlt
    // registers plus RegSommerAlt in slot 3. Unwritten slots read as "0000".
    const bool alt = alteFirmware();
    if (!alt && r >= RegUhr352 && r <= RegSommer352)
        return m_uhr352[r - RegUhr352].isEmpty() ? QByteArray("0000") : m_uhr352[r - RegUhr352];
    if (alt && ((r >= RegUhrAlt && r < RegUhrAlt + 3) || r == RegSommerAlt)) {
        const int i = r == RegSommerAlt ? 3 : r - RegUhrAlt;
        return m_uhrAlt[i].isEmpty() ? QByteArray("0000") : m_uhrAlt[i];
    }
    if (r >= RegWochPrg && r < RegWochPrg + 28)
        return block(m_wochPrg, r - RegWochPrg);
    // Reads return the program chosen by the last write to index 0, with zeros past its stored
    // words.
    if (r >= RegGaerProg && r < RegGaerProg + 16)
        return block(gaerSpeicher()[m_gaerNr - 1], r - RegGaerProg);
    if (r >= RegNivorell && r < RegNivorell + 28)
        return block(m_nv[m_nvNr - 1], r - RegNivorell);
    *bekannt = false;
    return {};
}

QByteArray QuorvelSimulator::schreiben(int r, const QByteArray &w, bool *bekannt)
{
    *bekannt = true;
    // Status, firmware and fault slots are read-only and answer 85.
    if (r == RegStatus || r == RegFirmware1 || r == RegFirmware2
        || (r >= RegStoerung1 && r < RegStoerung1 + 5 * StoerSlots && (r - RegStoerung1) % 5 == 0))
        return "85";

    const bool alt = alteFirmware();
    int uhrFeld = -1;
    if (!alt && r >= RegUhr352 && r <= RegSommer352)
        uhrFeld = r - RegUhr352;
    else if (alt && r >= RegUhrAlt && r < RegUhrAlt + 3)
        uhrFeld = r - RegUhrAlt;
    else if (alt && r == RegSommerAlt)
        uhrFeld = 3;
    if (uhrFeld >= 0) {
        // Clock words must be four decimal digits; an accepted word is also mirrored into the
        // status record.
        if (!istDez4(w))
            return "84";
        (alt ? m_uhrAlt : m_uhr352)[uhrFeld] = w;
        uhrInStatus(uhrFeld, w);
        return {};
    }

    const bool woche = r >= RegWochPrg && r < RegWochPrg + 28;
    const bool gaer = r >= RegGaerProg && r < RegGaerProg + gaerFelder();
    const bool nv = r >= RegNivorell && r < RegNivorell + 25;
    if (!woche && !gaer && !nv) {
        *bekannt = false;
        return {};
    }
    if (!istHex4(w))
        return "84";
    if (woche) {
        m_wochPrg.replace(4 * (r - RegWochPrg), 4, w);
        return {};
    }
    const int index = r - (gaer ? RegGaerProg : RegNivorell);
    int &nr = gaer ? m_gaerNr : m_nvNr;
    // A write to index 0 selects the program; a number outside 1..ProgrammAnzahl gets 84 and
    // nothing is stored. Later words go into whichever program was selected last.
    if (index == 0) {
        const int neu = hexWert(w);
        if (neu < 1 || neu > ProgrammAnzahl)
            return "84";
        nr = neu;
    }
    (gaer ? gaerSpeicher() : m_nv)[nr - 1].replace(4 * index, 4, w);
    return {};
}

void QuorvelSimulator::uhrInStatus(int feld, const QByteArray &w)
{
    // A status record replaced with another length is left alone.
    if (m_status.size() != StatusLaenge)
        return;
    static constexpr int position[4] = {44, 36, 40, 48};   // hhmm, ddmm, yyyy, summer
    m_status.replace(position[feld], 4, w);
    // Day from 36, month from 38, year from 40: for 09122026 the weekday word becomes QDate's
    // dayOfWeek, with 1 for Monday. An invalid date leaves the weekday unchanged.
    const QDate datum(m_status.mid(40, 4).toInt(), m_status.mid(38, 2).toInt(), m_status.mid(36, 2).toInt());
    if (datum.isValid())
        m_status.replace(32, 4, QByteArray::number(datum.dayOfWeek()).rightJustified(4, '0'));
}

// --- Faults and output ---------------------------------------------------------------------------

void QuorvelSimulator::stoerungEinplanen(Stoerung art, int anzahlFrames, const QByteArray &param)
{
    // A count of zero or less is ignored; plans apply one per reply in the order they were added.
    if (anzahlFrames > 0)
        m_stoerungen.append({art, anzahlFrames, param});
}

int QuorvelSimulator::geplanteStoerungen() const
{
    int summe = 0;
    for (const Plan &p : m_stoerungen)
        summe += p.rest;
    return summe;
}

void QuorvelSimulator::antwortSenden(const QByteArray &frame, QByteArray antwort)
{
    if (antwort.isEmpty())
        return;
    int verzoegerung = 0;
    bool echoVorher = false;
    // One plan is used up per reply that reaches this point; lost or held frames consume none.
    if (!m_stoerungen.isEmpty()) {
        const Plan plan = m_stoerungen.first();
        if (--m_stoerungen.first().rest <= 0)
            m_stoerungen.removeFirst();
        QByteArray text = antwort.chopped(3);   // without checksum and CR
        switch (plan.art) {
        case KeineAntwort:
            return;
        case FalschePruefsumme:
            antwort = text + pruefsumme(text, 1) + '\r';
            break;
        case FalscheLaenge:
            // Removes param characters, 1 by default and at most the whole text, then recomputes
            // the checksum so that only the length is wrong.
            text.chop(qBound(1, plan.param.isEmpty() ? 1 : plan.param.toInt(), int(text.size())));
            antwort = text + pruefsumme(text) + '\r';
            break;
        case StatusCode:
            // Overwrites the function or code field at bytes 6 and 7 with param, or with 81 if
            // param is not two characters.
            text.replace(6, 2, plan.param.size() == 2 ? plan.param : QByteArray("81"));
            antwort = text + pruefsumme(text) + '\r';
            break;
        case EchoVorAntwort:
            echoVorher = true;
            break;
        case CrLf:
            antwort += '\n';
            break;
        // Delay in milliseconds, 1000 by default; a negative value becomes 0.
        case Verzoegerung:
            verzoegerung = plan.param.isEmpty() ? 1000 : qMax(0, plan.param.toInt());
            break;
        }
    }
    emit antwortGebildet(antwort);
    if (echoVorher)
        ausgeben(frame);
    ausgeben(antwort, verzoegerung, anfrageZeitUs(frame));
}

qint64 QuorvelSimulator::anfrageZeitUs(const QByteArray &frame) const
{
    // At line speed the request itself holds the half-duplex line first: the reply can start
    // only once its last byte would have arrived.
    return m_pacing ? qint64(double(frame.size()) * ByteZeitUs) : 0;
}

void QuorvelSimulator::ausgeben(const QByteArray &bytes, int verzoegerungMs, qint64 zusatzUs)
{
    if (bytes.isEmpty())
        return;
    Stueck s;
    s.daten = bytes;
    // Due time in microseconds on m_uhr, made up of the delay and the request's line time.
    s.faelligUs = m_uhr.nsecsElapsed() / 1000 + qint64(verzoegerungMs) * 1000 + zusatzUs;
    m_ausgang.append(s);
    // An active timer already points at the head of the queue, so it is restarted only when it is
    // idle.
    if (!m_pumpe.isActive())
        m_pumpe.start(0);
}

void QuorvelSimulator::pumpen()
{
    // A receiver of senden may delete the simulator; the guard stops the loop from touching freed
    // members.
    const QPointer<QuorvelSimulator> lebt(this);
    while (!m_ausgang.isEmpty()) {
        const qint64 jetzt = m_uhr.nsecsElapsed() / 1000;
        Stueck &s = m_ausgang.first();
        // The queue is strictly FIFO: a later chunk waits behind an earlier one that is not yet
        // due, and the wait is rounded up to whole milliseconds.
        if (s.faelligUs > jetzt) {
            m_pumpe.start(int((s.faelligUs - jetzt + 999) / 1000));
            return;
        }
        QByteArray teil;
        if (!m_pacing) {
            teil = s.daten.mid(s.gesendet);
            m_ausgang.removeFirst();
            m_leitungFreiUs = jetzt;
        } else {
            // A chunk starts when it is due or when the previous chunk has left the line,
            // whichever is later, so chunks never overlap.
            if (s.startUs < 0)
                s.startUs = qMax(s.faelligUs, m_leitungFreiUs);
            // Whole bytes whose time has passed: 5000 µs after the start gives 5000 / 1041.7, so 4
            // bytes, capped at the chunk's length.
            const qsizetype faellig = qMin<qsizetype>(s.daten.size(), qsizetype(double(jetzt - s.startUs) / ByteZeitUs));
            // No new byte yet: wake just after the next byte's time, and never sooner than 1 ms.
            if (faellig <= s.gesendet) {
                const qint64 naechster = s.startUs + qint64(double(s.gesendet + 1) * ByteZeitUs) + 1;
                m_pumpe.start(int(qMax<qint64>(1, (naechster - jetzt + 999) / 1000)));
                return;
            }
            teil = s.daten.mid(s.gesendet, faellig - s.gesendet);
            s.gesendet = faellig;
            if (faellig == s.daten.size()) {
                // The line counts as free at the chunk's computed end, not at the moment the timer
                // ran.
                m_leitungFreiUs = s.startUs + qint64(double(s.daten.size()) * ByteZeitUs);
                m_ausgang.removeFirst();
            }
        }
        emit senden(teil);
        if (!lebt)
            return;
    }
}

// --- Memory --------------------------------------------------------------------------------------

QByteArray QuorvelSimulator::status() const
{
    // After setStatus the record is returned verbatim; otherwise the first word is replaced with
    // the current fault count.
    if (m_stoerAnzahl == -2 || m_status.size() < 4)
        return m_status;
    QByteArray satz = m_status;
    satz.replace(0, 4, wort(stoerAnzahl()));
    return satz;
}

void QuorvelSimulator::setStatus(const QByteArray &satz)
{
    m_status = satz;
    m_stoerAnzahl = -2;
}

int QuorvelSimulator::stoercode(int nr) const
{
    return nr >= 1 && nr <= StoerSlots ? m_stoercodes[nr - 1] : 0;
}

void QuorvelSimulator::setStoercode(int nr, int code)
{
    if (nr >= 1 && nr <= StoerSlots)
        m_stoercodes[nr - 1] = code;
}

// m_stoerAnzahl holds a fixed count when it is 0 or more; -2 means the count is taken from the
// status record's first word, and -1 means the nonzero fault slots are counted.
int QuorvelSimulator::stoerAnzahl() const
{
    if (m_stoerAnzahl >= 0)
        return m_stoerAnzahl;
    if (m_stoerAnzahl == -2)
        return hexWert(m_status.left(4));
    int n = 0;
    for (const int code : m_stoercodes)
        if (code != 0)
            ++n;
    return n;
}

void QuorvelSimulator::setStoerAnzahl(int anzahl)
{
    // Any negative value returns to counting slots, which also ends the verbatim mode that
    // setStatus started.
    m_stoerAnzahl = anzahl >= 0 ? anzahl : -1;
}

QByteArray QuorvelSimulator::firmwareRegister(int nr) const
{
    return nr == 1 || nr == 2 ? m_firmware[nr - 1] : QByteArray();
}

void QuorvelSimulator::setFirmwareRegister(int nr, const QByteArray &wort)
{
    if (nr == 1 || nr == 2)
        m_firmware[nr - 1] = wort;
}

void QuorvelSimulator::setAlteFirmware(bool alt)
{
    m_firmware[0] = "5633";                 // "V3"
    m_firmware[1] = alt ? "3531" : "3532";  // "51" or "52"
}

bool QuorvelSimulator::alteFirmware() const
{
    // The firmware number is characters 2 to 4 of the four register bytes.
    const int a = hexWert(m_firmware[0]);
    const int b = hexWert(m_firmware[1]);
    if (a < 0 || b < 0)
        return false;
    // The low byte of the first word and both bytes of the second are read as digits: "5633" with
    // "3532" gives 352, which is new, while "3531" gives 351, which is old. Any non-digit counts
    // as new.
    const char ziffern[3] = {char(a & 0xFF), char(b >> 8), char(b & 0xFF)};
    int nummer = 0;
    for (const char c : ziffern) {
        if (c < '0' || c > '9')
            return false;
        nummer = nummer * 10 + (c - '0');
    }
    return nummer < 352;
}

// Returns stored words regardless of the firmware mode, and an empty array for a slot never
// written, unlike a read on the line.
QByteArray QuorvelSimulator::uhrRegister(int reg) const
{
    if (reg >= RegUhr352 && reg <= RegSommer352)
        return m_uhr352[reg - RegUhr352];
    if (reg >= RegUhrAlt && reg < RegUhrAlt + 3)
        return m_uhrAlt[reg - RegUhrAlt];
    if (reg == RegSommerAlt)
        return m_uhrAlt[3];
    return {};
}

void QuorvelSimulator::setWochenprogramm(const QByteArray &text)
{
    m_wochPrg = aufLaenge(text, WochPrgLaenge);
}

QByteArray QuorvelSimulator::gaerProgramm(int nr) const
{
    return nr >= 1 && nr <= ProgrammAnzahl ? gaerSpeicher()[nr - 1] : QByteArray();
}

void QuorvelSimulator::setGaerProgramm(int nr, const QByteArray &text)
{
    // The length follows gaerFelder, so text is cut or padded to the layout that is current at the
    // time of the call.
    if (nr >= 1 && nr <= ProgrammAnzahl)
        gaerSpeicher()[nr - 1] = aufLaenge(text, 4 * gaerFelder());
}

QByteArray QuorvelSimulator::nivorellProgramm(int nr) const
{
    return nr >= 1 && nr <= ProgrammAnzahl ? m_nv[nr - 1] : QByteArray();
}

void QuorvelSimulator::setNivorellProgramm(int nr, const QByteArray &text)
{
    if (nr >= 1 && nr <= ProgrammAnzahl)
        m_nv[nr - 1] = aufLaenge(text, NivorellLaenge);
}
