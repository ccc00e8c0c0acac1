#pragma once

#include <QString>

#include <exception>
#include <string>

namespace platform {

// The program's error object: what the error routines show and log.
// Numbers follow the original platform's (9 subscript out of range, 13 type mismatch,
// 3704 object closed, ...), so handlers can test them as the procedures describe.
class Error : public std::exception {
public:
    Error() = default;
    Error(int number, QString description, QString source = QString());

    int number() const { return number_; }
    const QString& description() const { return description_; }
    const QString& source() const { return source_; }
    void setSource(const QString& source) { source_ = source; }
    // The statement the database refused, for whoever debugs it (test output, a debugger):
    // what() names it; the description the operator sees stays as the provider gave it.
    const QString& sentencia() const { return sentencia_; }
    void setSentencia(const QString& sentencia);

    const char* what() const noexcept override { return what_.c_str(); }

private:
    int number_ = 0;
    QString description_;
    QString source_;
    QString sentencia_;
    std::string what_;
};

// Error numbers of the runtime that the procedures test or raise.
namespace err {
constexpr int InvalidCall = 5;
constexpr int Overflow = 6;
constexpr int SubscriptOutOfRange = 9;
constexpr int TypeMismatch = 13;
constexpr int FileNotFound = 53;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
} // namespace err

// The program's name as the error source of errors raised by our own code.
QString defaultErrorSource();

} // namespace platform
