#pragma once
// Salted password hashes for the settings files, so no password is kept in clear:
//   pbkdf2-sha256$<iterations>$<salt as hex>$<derived key as hex>
// (PBKDF2-HMAC-SHA256, key as long as the hash). Make one with
//   python3 -c 'import
//   hashlib,os,sys;s=os.urandom(16);print("pbkdf2-sha256$100000$"+s.hex()+"$"+hashlib.pbkdf2_hmac("sha256",sys.argv[1].encode(),s,100000).hex())'
//   PASSWORD
#include <QByteArray>
#include <QString>

namespace platform {

QString MakePasswordHash(const QString& password, const QByteArray& salt, int iterations = 100000);
// False for a wrong password and for a stored text that is no hash of this form (an empty one too).
bool VerifyPasswordHash(const QString& stored, const QString& password);

} // namespace platform
