/*
 * Keeps the parental password as one settings string and answers whether a typed one fits. Each
 * call reads the store afresh, and the form of the stored text decides the check: the marker
 * accepts whatever is typed, a hash is verified with libsodium, and other text is compared as it
 * stands.
 */
#include "settings_ui/sheet/parental_password.h"

#include <sodium.h>

#include <QByteArray>

#include "app/settings/setting_names.h"
#include "app/settings/settings_store.h"

namespace {

// Must match the algorithm chosen in StoreParentalPassword: a hash with another beginning would be
// compared as plain text, and the right password refused.
constexpr char kHashPrefix[] = "$argon2id$";

QString StoredValue() {
    return ReadSettingString(settings::kParentalPassword.name,
                             QString::fromLatin1(settings::kNoParentalPassword),
                             settings::kParentalPassword.scrambled);
}

bool IsMarker(const QString& value) {
    return value == QLatin1String(settings::kNoParentalPassword);
}

bool SodiumReady() {
    // sodium_init returns 1 when the library is already initialised, so only a negative result is
    // a failure.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}  // namespace

bool ParentalPasswordIsSet() {
    return !IsMarker(StoredValue());
}

bool ParentalPasswordMatches(const QString& typed) {
    const QString stored = StoredValue();
    if (IsMarker(stored))
        return true;
    if (!stored.startsWith(QLatin1String(kHashPrefix)))
        return typed == stored;  // a value of an older version
    if (!SodiumReady())
        return false;
    const QByteArray hash = stored.toLatin1();
    const QByteArray password = typed.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), password.constData(),
                                    static_cast<unsigned long long>(password.size())) == 0;
}

bool StoreParentalPassword(const QString& password) {
    if (password.isEmpty() || IsMarker(password))
        return WriteSettingString(settings::kParentalPassword.name,
                                  QString::fromLatin1(settings::kNoParentalPassword),
                                  settings::kParentalPassword.scrambled);
    if (!SodiumReady())
        return false;
    const QByteArray bytes = password.toUtf8();
    // The resulting string carries its own salt and cost limits, so stored hashes still verify
    // after the limits here change.
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(
            hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
            crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
            crypto_pwhash_ALG_ARGON2ID13) != 0)
        return false;
    return WriteSettingString(settings::kParentalPassword.name, QString::fromLatin1(hash),
                              settings::kParentalPassword.scrambled);
}
