/*
 * Runs a TDS server on a loopback port, in its own thread, that answers a client's pre-login,
 * login and SQL batches with replies chosen by the test's handler, and records what it received.
 * The constructor opens the listener and starts serve(), which takes one connection at a time and
 * hands it to session() until the client leaves or the destructor sets stop_. Every read polls in
 * steps of 100 ms so that stop_ is seen promptly. Replies are built byte by byte in an Out and
 * then cut into packets by send(). The logged login, the batches and the per-session batch lists
 * are shared with the test thread under mutex_.
 */
#include "tdsstandin.h"

#include <QDateTime>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>

namespace testsupport {

namespace {

// Packet types of TDS.
enum : quint8 { Batch = 0x01, Reply = 0x04, Attention = 0x06, Login7 = 0x10, Prelogin = 0x12 };
// Tokens of a reply.
enum : quint8 {
    ColMetadata = 0x81,
    Error = 0xAA,
    LoginAck = 0xAD,
    Row = 0xD1,
    EnvChange = 0xE3,
    Done = 0xFD
};

// Builds a reply body: every multi-byte writer is little-endian except u16be, and strings are
// written as UTF-16 code units.
class Out {
public:
    void u8(quint8 v) { b_.append(char(v)); }
    void u16(quint16 v) { u8(quint8(v)), u8(quint8(v >> 8)); }
    void u32(quint32 v) { u16(quint16(v)), u16(quint16(v >> 16)); }
    void u64(quint64 v) { u32(quint32(v)), u32(quint32(v >> 32)); }
    void u16be(quint16 v) { u8(quint8(v >> 8)), u8(quint8(v)); }
    void ucs2(const QString& s) {
        for (QChar c : s)
            u16(c.unicode());
    }
    // One-byte count of UTF-16 units, then the text; usVarchar uses a two-byte count.
    void bVarchar(const QString& s) { u8(quint8(s.size())), ucs2(s); }
    void usVarchar(const QString& s) { u16(quint16(s.size())), ucs2(s); }
    // A token whose length (two bytes) follows its type.
    void token(quint8 type, const Out& body) {
        u8(type);
        u16(quint16(body.b_.size()));
        b_ += body.b_;
    }
    void done(quint16 status, quint16 command, quint64 count) {
        u8(Done), u16(status), u16(command), u64(count);
    }
    const QByteArray& bytes() const { return b_; }

private:
    QByteArray b_;
};

// Fills exactly n bytes or gives false; a read of 0 means the peer closed. stop is checked after
// each poll, even when data is ready, so a stopped server gives up mid-message.
bool readExactly(int fd, char* buf, size_t n, const std::atomic<bool>& stop) {
    size_t got = 0;
    while (got < n) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 100);
        if (stop) return false;
        if (ready <= 0) continue;
        const ssize_t r = ::read(fd, buf + got, n - got);
        if (r <= 0) return false;
        got += size_t(r);
    }
    return true;
}

// One whole message (its packets joined); false when the client went away.
bool readMessage(int fd, quint8& type, QByteArray& payload, const std::atomic<bool>& stop) {
    payload.clear();
    for (;;) {
        char header[8];
        if (!readExactly(fd, header, 8, stop)) return false;
        type = quint8(header[0]);
        // The packet length is big-endian and includes the 8-byte header, so the body is length -
        // 8 bytes.
        const int length = (quint8(header[2]) << 8) | quint8(header[3]);
        QByteArray body(length - 8, '\0');
        if (length > 8 && !readExactly(fd, body.data(), size_t(length - 8), stop)) return false;
        payload += body;
        if (header[1] & 0x01) return true; // end of message
    }
}

// Splits the payload into packets of at most 4088 bytes of body. The `at == 0` test makes an empty
// payload still go out as one packet flagged as the end of the message. A failed write abandons
// the rest silently.
void send(int fd, const QByteArray& payload) {
    constexpr int kMax = 4096 - 8;
    for (qsizetype at = 0; at < payload.size() || at == 0; at += kMax) {
        const QByteArray part = payload.mid(at, kMax);
        const bool last = at + kMax >= payload.size();
        QByteArray packet;
        packet.append(char(Reply)).append(char(last ? 0x01 : 0x00));
        const int length = int(part.size()) + 8;
        packet.append(char(length >> 8)).append(char(length & 0xFF));
        packet.append(char(0)).append(char(0)).append(char(1)).append(char(0));
        packet += part;
        for (qsizetype sent = 0; sent < packet.size();) {
            const ssize_t w = ::write(fd, packet.constData() + sent, size_t(packet.size() - sent));
            if (w <= 0) return;
            sent += w;
        }
        if (last) break;
    }
}

// Reads `chars` UTF-16 units starting at byte `offset`; the login gives lengths in characters, not
// bytes.
QString ucs2At(const QByteArray& p, int offset, int chars, bool password = false) {
    QString s;
    for (int i = 0; i < chars; ++i) {
        quint8 lo = quint8(p[offset + 2 * i]), hi = quint8(p[offset + 2 * i + 1]);
        if (password) { // the login scrambles each byte: nibbles swapped, then XOR 0xA5
            lo ^= 0xA5, hi ^= 0xA5;
            lo = quint8((lo << 4) | (lo >> 4)), hi = quint8((hi << 4) | (hi >> 4));
        }
        s += QChar(char16_t(lo | (hi << 8)));
    }
    return s;
}

int le16(const QByteArray& p, int offset) {
    return quint8(p[offset]) | (quint8(p[offset + 1]) << 8);
}

// Appends an Error token: number, message and severity come from the caller, the other fields are
// fixed.
void error(Out& out, int number, const QString& message, quint8 severity) {
    Out e;
    e.u32(quint32(number)), e.u8(1), e.u8(severity), e.usVarchar(message);
    e.bVarchar(QStringLiteral("STANDIN")), e.bVarchar(QString()), e.u32(1);
    out.token(Error, e);
}

// One result set: column metadata, one Row token per row, then a Done carrying the row count. A
// row shorter than the columns gives an invalid QVariant, which counts as null.
QByteArray rowsReply(const TdsStandIn::Reply& reply) {
    using Type = TdsStandIn::Column::Type;
    Out out;
    out.u8(ColMetadata);
    out.u16(quint16(reply.columns.size()));
    for (const auto& c : reply.columns) {
        out.u32(0), out.u16(0x0001); // user type, nullable
        switch (c.type) {
        case Type::Int:
            out.u8(0x26), out.u8(4);
            break;
        case Type::Money:
            out.u8(0x6E), out.u8(8);
            break;
        case Type::DateTime:
            out.u8(0x6F), out.u8(8);
            break;
        case Type::NVarChar:
            out.u8(0xE7), out.u16(200);
            for (quint8 b : {0x09, 0x04, 0xD0, 0x00, 0x34}) // Latin1_General_CI_AS
                out.u8(b);
            break;
        }
        out.bVarchar(c.name);
    }
    for (const QVariantList& row : reply.rows) {
        out.u8(Row);
        for (int k = 0; k < reply.columns.size(); ++k) {
            const QVariant& v = row.value(k);
            switch (reply.columns[k].type) {
            case Type::Int:
                // Fixed-size values carry a one-byte length, 0 for null; NVarChar instead uses a
                // two-byte byte length, with 0xFFFF for null.
                if (v.isNull())
                    out.u8(0);
                else
                    out.u8(4), out.u32(quint32(v.toInt()));
                break;
            case Type::Money: {
                if (v.isNull()) {
                    out.u8(0);
                    break;
                }
                // Money is a 64-bit count of ten-thousandths sent high half first: 1.5 becomes
                // 15000, written as 0 then 15000.
                const qint64 raw = qint64(std::llround(v.toDouble() * 10000));
                out.u8(8), out.u32(quint32(quint64(raw) >> 32)), out.u32(quint32(raw));
                break;
            }
            case Type::DateTime: {
                if (v.isNull()) {
                    out.u8(0);
                    break;
                }
                const QDateTime dt = v.toDateTime();
                // Days since 1900-01-01, then the time of day in 1/300 s: 10:30:15 is 37815000 ms,
                // giving 11344500.
                out.u8(8), out.u32(quint32(QDate(1900, 1, 1).daysTo(dt.date())));
                out.u32(quint32(dt.time().msecsSinceStartOfDay() * 3 / 10));
                break;
            }
            case Type::NVarChar:
                if (v.isNull())
                    out.u16(0xFFFF);
                else
                    out.u16(quint16(v.toString().size() * 2)), out.ucs2(v.toString());
                break;
            }
        }
    }
    out.done(0x0010, 0xC1, quint64(reply.rows.size()));
    return out.bytes();
}

} // namespace

// Port 0 lets the system choose a free port, which getsockname reads back into port_. The thread
// starts last, so serve() sees listener_ and port_ already set.
TdsStandIn::TdsStandIn(QString user, QString password, Handler handler)
    : user_(std::move(user)), password_(std::move(password)), handler_(std::move(handler)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener_, 4);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { serve(); });
}

// The thread is joined before the listener is closed, so serve() never polls a closed descriptor;
// it notices stop_ within one 100 ms poll.
TdsStandIn::~TdsStandIn() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

// Host and port separated by a comma, the form a connection string takes.
QString TdsStandIn::server() const {
    return QStringLiteral("127.0.0.1,%1").arg(port_);
}

// These getters lock because session() writes the same fields from the server thread.
QString TdsStandIn::loggedUser() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return loggedUser_;
}
QString TdsStandIn::loggedPassword() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return loggedPassword_;
}
QString TdsStandIn::loggedDatabase() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return loggedDatabase_;
}
QStringList TdsStandIn::batches() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return batches_;
}
QList<QStringList> TdsStandIn::sessions() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return sessions_;
}

// Clients are served one after another: a second connection waits in the listen queue until the
// first session ends.
void TdsStandIn::serve() {
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) continue;
        session(fd);
        ::close(fd);
    }
}

// One client from its pre-login to its going away; false when the test dropped it.
bool TdsStandIn::session(int fd) {
    quint8 type = 0;
    QByteArray in;
    // Each message is answered by its type; the loop ends when the client leaves or stop_ is set.
    while (readMessage(fd, type, in, stop_)) {
        if (type == Prelogin) {
            Out out;
            const quint8 options[][2] = {{0x00, 6}, {0x01, 1}, {0x02, 1}, {0x03, 4}, {0x04, 1}};
            // The option table takes 5 bytes per option plus the 0xFF terminator, so the data
            // starts at 26; the data written after the terminator follows the same order and
            // lengths as the table.
            quint16 offset = 5 * 5 + 1;
            for (const auto& o : options) {
                out.u8(o[0]), out.u16be(offset), out.u16be(o[1]);
                offset = quint16(offset + o[1]);
            }
            out.u8(0xFF);
            for (quint8 b : {15, 0, 0x07, 0xD0, 0, 0}) // version 15.0.2000
                out.u8(b);
            out.u8(0x02); // encryption not supported
            out.u8(0), out.u32(0), out.u8(0);
            send(fd, out.bytes());
        } else if (type == Login7) {
            // Offset and length pairs are read at fixed positions of the login payload.
            const QString user = ucs2At(in, le16(in, 40), le16(in, 42));
            const QString password = ucs2At(in, le16(in, 44), le16(in, 46), true);
            const QString database = ucs2At(in, le16(in, 68), le16(in, 70));
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Recorded before the check, so a test also sees the credentials of a refused
                // login.
                loggedUser_ = user, loggedPassword_ = password, loggedDatabase_ = database;
            }
            Out out;
            if (user != user_ || password != password_) {
                error(out, 18456, QStringLiteral("Login failed for user '%1'.").arg(user), 14);
                out.done(0x0002, 0, 0);
                send(fd, out.bytes());
                // The connection stays open after a refused login; the client may try again.
                continue;
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // A new empty list per accepted login; later batches go to the last one.
                sessions_.append(QStringList());
            }
            Out env;
            env.u8(1), env.bVarchar(database), env.bVarchar(QStringLiteral("master"));
            out.token(EnvChange, env);
            Out ack;
            ack.u8(1);
            for (quint8 b : {0x74, 0x00, 0x00, 0x04}) // TDS 7.4
                ack.u8(b);
            ack.bVarchar(QStringLiteral("Microsoft SQL Server"));
            for (quint8 b : {15, 0, 0x07, 0xD0})
                ack.u8(b);
            out.token(LoginAck, ack);
            out.done(0, 0, 0);
            send(fd, out.bytes());
        } else if (type == Batch) {
            // The payload begins with the total length of its headers as 32 bits; the SQL text is
            // the UTF-16 remainder.
            const int headers = le16(in, 0) | (le16(in, 2) << 16);
            const QString sql = ucs2At(in, headers, int(in.size() - headers) / 2);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                batches_ << sql;
                if (!sessions_.isEmpty()) sessions_.last() << sql;
            }
            const Reply reply = handler_ ? handler_(sql) : Reply{};
            Out out;
            switch (reply.kind) {
            case Reply::Kind::Done:
                out.done(0x0010, 0xC1, 0);
                break;
            case Reply::Kind::Rows:
                // A rows reply is already complete, so `continue` skips the shared send below.
                send(fd, rowsReply(reply));
                continue;
            case Reply::Kind::Error:
                error(out, reply.error, reply.message, 16);
                out.done(0x0002, 0xC1, 0);
                break;
            case Reply::Kind::Hang: {
                // Nothing until the client gives up and sends an attention, which is acknowledged.
                quint8 next = 0;
                QByteArray ignored;
                // Stopping while waiting ends the session; any message that arrives, attention or
                // not, gets the done reply.
                if (!readMessage(fd, next, ignored, stop_)) return true;
                if (next == Attention) attention_ = true;
                out.done(0x0020, 0, 0);
                break;
            }
            case Reply::Kind::Drop:
                // Returns without replying; serve() then closes the socket, so the client sees the
                // connection drop.
                return false;
            }
            send(fd, out.bytes());
        } else if (type == Attention) {
            Out out;
            out.done(0x0020, 0, 0);
            send(fd, out.bytes());
        } else {
            // Acknowledged with an empty Done so the client is never left waiting.
            Out out; // anything else (a transaction request...): done
            out.done(0, 0, 0);
            send(fd, out.bytes());
        }
    }
    return true;
}

} // namespace testsupport
