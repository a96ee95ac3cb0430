// libsecret's glib headers use "signals" as a name; keep Qt's keyword away from them.
#undef signals
#include <libsecret/secret.h>

#include "platform/SecretProtector.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform::SecretProtector {

namespace {

// Byte lengths for AES-256-GCM. unprotect() cuts stored texts apart by the nonce and tag sizes, so
// a change here makes texts protected earlier unreadable.
constexpr int KeySize = 32;
constexpr int NonceSize = 12;
constexpr int TagSize = 16;
const QString Prefix = QStringLiteral("rlp1:");

// The one key state of the process. The public functions that use it take the mutex first; key()
// relies on that and must not lock again, as a QMutex is not recursive.
struct KeyState {
    QMutex mutex;
    QByteArray key;
    KeyStore store = KeyStore::None;
    // Compared at each use, so a key cached for one configuration folder is not used after the
    // folder changes.
    QString home; // the configuration folder the key belongs to
    QString problem; // why the latest attempt got no key
};

KeyState &state()
{
    static KeyState s;
    return s;
}

QString configFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Quorvel/RavoLumora");
}

QString choiceFile()
{
    return configFolder() + QStringLiteral("/keystore");
}

QString keyFile()
{
    return configFolder() + QStringLiteral("/secret.key");
}

const SecretSchema *schema()
{
    // The attribute list ends at the null name. Lookup and store must pass the same schema and the
    // same "purpose" value, or a stored key would not be found again.
    static const SecretSchema s = {"org.quorvel.RavoLumora.TokenKey",
                                   SECRET_SCHEMA_NONE,
                                   {{"purpose", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                   0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &s;
}

bool secretServiceReachable()
{
    // Without a session bus libsecret would try to start one; there is none to find.
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
}

// Has three outcomes that key() tells apart: nothing when the service reports an error, an empty
// array when it answers but holds no key, and otherwise the decoded bytes, whose length is not
// checked here. Only the empty array may lead to a new key.
std::optional<QByteArray> readSecretServiceKey()
{
    GError *error = nullptr;
    gchar *value = secret_password_lookup_sync(schema(), nullptr, &error, "purpose", "token-key", nullptr);
    if (error) {
        g_error_free(error);
        return std::nullopt;
    }
    if (!value)
        return QByteArray();
    const QByteArray key = QByteArray::fromBase64(QByteArray(value));
    secret_password_free(value);
    return key;
}

bool writeSecretServiceKey(const QByteArray &key)
{
    GError *error = nullptr;
    // The service is handed a null-terminated string, and raw key bytes may contain zeros, so the
    // key travels as Base64.
    const QByteArray encoded = key.toBase64();
    const gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, "Ravo Lumora token key",
                                                   encoded.constData(), nullptr, &error, "purpose", "token-key",
                                                   nullptr);
    if (error) {
        g_error_free(error);
        return false;
    }
    return ok;
}

// Gives the same three outcomes as readSecretServiceKey(). A missing file is an empty array, while
// a file that exists but cannot be opened is nothing, so that key() does not put a new key in its
// place.
std::optional<QByteArray> readKeyFile()
{
    QFile file(keyFile());
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QByteArray::fromBase64(file.readAll().trimmed());
}

bool writeKeyFile(const QByteArray &key)
{
    if (!QDir().mkpath(configFolder()))
        return false;
    QFile::setPermissions(configFolder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QSaveFile file(keyFile());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The rights are narrowed before the key is written, not after, so the key's bytes are not put
    // into a file with wider rights.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    file.write(key.toBase64());
    return file.commit();
}

QByteArray newKey()
{
    QByteArray key(KeySize, '\0');
    // RAND_bytes returns 1 only on success. On failure the zero-filled buffer must not pass for a
    // key, so an empty array is returned and key() gives up.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), KeySize) != 1)
        return {};
    return key;
}

KeyStore rememberedStore()
{
    QFile file(choiceFile());
    if (!file.open(QIODevice::ReadOnly))
        return KeyStore::None;
    const QByteArray text = file.readAll().trimmed();
    if (text == "secret-service")
        return KeyStore::SecretService;
    if (text == "file")
        return KeyStore::KeyFile;
    // A missing file or an unknown word counts as no choice, and key() then chooses anew.
    return KeyStore::None;
}

void rememberStore(KeyStore store)
{
    QDir().mkpath(configFolder());
    QSaveFile file(choiceFile());
    if (file.open(QIODevice::WriteOnly)) {
        file.write(store == KeyStore::SecretService ? "secret-service\n" : "file\n");
        file.commit();
    }
}

// The key, creating and storing one at the first use. Empty when none can be had.
QByteArray key()
{
    KeyState &s = state();
    const QString home = configFolder();
    // Only a key that was obtained is cached. After a failure each call tries again, so a key
    // store that answers later is picked up without a restart.
    if (!s.key.isEmpty() && s.home == home)
        return s.key;
    s.key.clear();
    s.home = home;
    s.problem.clear();
    const auto fail = [&s](const QString &why) {
        s.problem = why;
        return QByteArray();
    };

    // A remembered choice is binding. If the Secret Service was chosen and does not answer now,
    // there is no fall-back to the key file, since another key could not open the texts already
    // protected.
    KeyStore store = rememberedStore();
    if (store == KeyStore::None) {
        // A service that answers but has no key yet also counts as usable here, because an empty
        // array is still a value.
        const bool secretService = secretServiceReachable() && readSecretServiceKey().has_value();
        store = secretService ? KeyStore::SecretService : KeyStore::KeyFile;
        rememberStore(store);
    }
    std::optional<QByteArray> existing =
        store == KeyStore::SecretService ? (secretServiceReachable() ? readSecretServiceKey() : std::nullopt)
                                         : readKeyFile();
    const QString storeName = store == KeyStore::SecretService
        ? QStringLiteral("The desktop's key store (Secret Service)")
        : QStringLiteral("The key file %1").arg(keyFile());
    if (!existing) {
        // The chosen store does not answer now: tokens stay locked.
        if (store == KeyStore::SecretService && !secretServiceReachable())
            return fail(storeName + QStringLiteral(" cannot be reached in this session."));
        return fail(storeName + QStringLiteral(" cannot be read."));
    }
    if (existing->size() == KeySize) {
        s.key = *existing;
        s.store = store;
        return s.key;
    }
    // A damaged key is not replaced: that would lose what it protects.
    if (!existing->isEmpty())
        return fail(storeName + QStringLiteral(" holds a damaged key."));
    QByteArray fresh = newKey();
    if (fresh.isEmpty())
        return fail(QStringLiteral("No new key could be made."));
    // The new key is stored before it is cached or used. Otherwise texts could be protected with a
    // key that is gone when the process ends.
    const bool stored = store == KeyStore::SecretService ? writeSecretServiceKey(fresh) : writeKeyFile(fresh);
    if (!stored)
        return fail(storeName + QStringLiteral(" could not take a new key."));
    s.key = fresh;
    s.store = store;
    return s.key;
}

} // namespace

bool isProtected(const QString &stored)
{
    return stored.startsWith(Prefix);
}

std::optional<QString> protect(const QString &plain)
{
    // Empty text needs no key, so this works even when no key store answers.
    if (plain.isEmpty())
        return QString();
    QMutexLocker lock(&state().mutex);
    const QByteArray k = key();
    if (k.isEmpty())
        return std::nullopt;
    // Each call draws a new nonce, because GCM loses its protection when a nonce is used twice
    // with the same key. The same plain text therefore gives a different result each time.
    QByteArray nonce(NonceSize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(nonce.data()), NonceSize) != 1)
        return std::nullopt;
    const QByteArray input = plain.toUtf8();
    // GCM does not pad, so the cipher text is exactly as long as the UTF-8 input.
    QByteArray output(input.size(), '\0');
    QByteArray tag(TagSize, '\0');
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    int total = 0;
    // The cipher is set first without key and nonce, because the nonce length has to be fixed
    // before the nonce is passed in. The chain stops at the first step that fails, including a
    // context that could not be made.
    bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) == 1 &&
              EVP_EncryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(k.constData()),
                                 reinterpret_cast<const unsigned char *>(nonce.constData())) == 1 &&
              EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char *>(output.data()), &len,
                                reinterpret_cast<const unsigned char *>(input.constData()), input.size()) == 1;
    total = len;
    ok = ok && EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(output.data()) + total, &len) == 1;
    total += len;
    // The tag covers the whole message and can be read only after the final step.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, TagSize, tag.data()) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    output.truncate(total);
    // unprotect() expects this order. A plain text of 5 bytes gives 12 + 5 + 16 = 33 bytes, which
    // is 44 Base64 characters, or 49 with the prefix.
    return Prefix + QString::fromLatin1((nonce + output + tag).toBase64());
}

std::optional<QString> unprotect(const QString &stored)
{
    if (stored.isEmpty())
        return QString();
    if (!isProtected(stored))
        return std::nullopt;
    const QByteArray raw = QByteArray::fromBase64(stored.mid(Prefix.size()).toLatin1());
    // 28 bytes, a nonce and a tag around no cipher text, is the least that can be cut apart below;
    // anything shorter would give a negative length.
    if (raw.size() < NonceSize + TagSize)
        return std::nullopt;
    QMutexLocker lock(&state().mutex);
    const QByteArray k = key();
    if (k.isEmpty())
        return std::nullopt;
    const QByteArray nonce = raw.left(NonceSize);
    const QByteArray tag = raw.right(TagSize);
    // What lies between nonce and tag: of 33 bytes, 33 - 12 - 16 = 5.
    const QByteArray cipher = raw.mid(NonceSize, raw.size() - NonceSize - TagSize);
    QByteArray output(cipher.size(), '\0');
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    int total = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, NonceSize, nullptr) == 1 &&
              EVP_DecryptInit_ex(ctx, nullptr, nullptr, reinterpret_cast<const unsigned char *>(k.constData()),
                                 reinterpret_cast<const unsigned char *>(nonce.constData())) == 1 &&
              EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char *>(output.data()), &len,
                                reinterpret_cast<const unsigned char *>(cipher.constData()), cipher.size()) == 1;
    total = len;
    // The expected tag must be set before the final step, which compares it.
    ok = ok && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, TagSize, const_cast<char *>(tag.constData())) == 1;
    ok = ok && EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char *>(output.data()) + total, &len) == 1;
    total += len;
    EVP_CIPHER_CTX_free(ctx);
    // The decrypted bytes are unverified until the final step succeeds. After a wrong key or an
    // altered text they are dropped, not returned.
    if (!ok)
        return std::nullopt;
    output.truncate(total);
    return QString::fromUtf8(output);
}

QString keyProblem()
{
    QMutexLocker lock(&state().mutex);
    // Asking runs the whole key lookup, so it can choose a store and create the key if none exists
    // yet. With a cached key the problem text is empty.
    key();
    return state().problem;
}

KeyStore keyStore()
{
    QMutexLocker lock(&state().mutex);
    key();
    return state().store;
}

void resetForTesting()
{
    // Only the state in memory is cleared; the stored key and the remembered choice stay where
    // they are.
    QMutexLocker lock(&state().mutex);
    state().key.clear();
    state().home.clear();
    state().store = KeyStore::None;
    state().problem.clear();
}

} // namespace platform::SecretProtector
