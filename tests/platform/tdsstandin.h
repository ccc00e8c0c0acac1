#pragma once

// A stand-in for a SQL Server on the loopback interface, enough of the TDS protocol for FreeTDS to
// log in and run batches: it answers the pre-login without encryption, checks the login's user
// and password, and answers each batch as the test says (rows, an error, nothing until the client
// gives up, or a dropped connection). It serves one connection at a time, on its own thread.

#include <QList>
#include <QString>
#include <QVariant>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace testsupport {

class TdsStandIn {
public:
    struct Column {
        enum class Type { Int, NVarChar, Money, DateTime };
        QString name;
        Type type;
    };
    struct Reply {
        enum class Kind { Done, Rows, Error, Hang, Drop };
        Kind kind = Kind::Done;
        QList<Column> columns;
        QList<QVariantList> rows;
        int error = 0; // with Error: the server's number, its message and SQL state come from it
        QString message;
    };
    using Handler = std::function<Reply(const QString& sql)>;

    TdsStandIn(QString user, QString password, Handler handler);
    ~TdsStandIn();
    TdsStandIn(const TdsStandIn&) = delete;
    TdsStandIn& operator=(const TdsStandIn&) = delete;

    // "127.0.0.1,port": the server text of a connection to it.
    QString server() const;
    // What the last login carried.
    QString loggedUser() const;
    QString loggedPassword() const;
    QString loggedDatabase() const;
    // The batches received, in order.
    QStringList batches() const;
    // The same, one list per session that logged in.
    QList<QStringList> sessions() const;
    // Whether a hanging batch was cancelled by the client (an attention).
    bool attentionSeen() const { return attention_; }

private:
    void serve();
    bool session(int fd);

    QString user_, password_;
    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> attention_{false};
    mutable std::mutex mutex_;
    QString loggedUser_, loggedPassword_, loggedDatabase_;
    QStringList batches_;
    QList<QStringList> sessions_;
    std::thread thread_;
};

} // namespace testsupport
