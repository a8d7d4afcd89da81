# The content cipher's library-wide key: 32 hexadecimal digits (16 bytes).
# It obfuscates texts; it protects nothing from anyone holding the library.
# Content enciphered under one key reads back only under the same key.
reelkit_setting(REELKIT_CONTENT_CIPHER_KEY "5d0e71a4f92c3b68e07d1f5a2b9c4e36"
    "Key of encryptContent/decryptContent, 32 hexadecimal digits")
if(NOT REELKIT_CONTENT_CIPHER_KEY MATCHES "^[0-9a-fA-F]+$")
    message(FATAL_ERROR "REELKIT_CONTENT_CIPHER_KEY must be 32 hexadecimal digits")
endif()
string(LENGTH "${REELKIT_CONTENT_CIPHER_KEY}" reelkit_cipher_key_length)
if(NOT reelkit_cipher_key_length EQUAL 32)
    message(FATAL_ERROR "REELKIT_CONTENT_CIPHER_KEY must be 32 hexadecimal digits")
endif()
unset(reelkit_cipher_key_length)
