#!/bin/sh
# make-test-ca.sh OUTDIR
# Makes the local test CAs and server certificates (EC P-256) into OUTDIR:
#   ca-a.pem, ca-b.pem                       the two CAs (only A is trusted by tests)
#   good.pem/.key       CA A, SAN localhost and 127.0.0.1
#   untrusted.pem/.key  CA B, same SAN
#   wronghost.pem/.key  CA A, SAN wrong.test only
#   expired.pem/.key    CA A, valid from 2020-01-01 to 2020-01-02
#   selfsigned.pem/.key its own issuer, SAN localhost and 127.0.0.1
# Keys are made fresh on every run and never leave the build tree.
set -eu
if ! command -v openssl >/dev/null 2>&1; then
    echo "make-test-ca: openssl not found; install the Debian package 'openssl'" >&2
    exit 1
fi
out=$1
# A folder of this run's own: two runs at once never share one.
mkdir -p "$(dirname "$out")"
work=$(mktemp -d "$out.tmp.XXXXXX")
cd "$work"

make_ca() {
    openssl ecparam -name prime256v1 -genkey -noout -out "$1.key" 2>/dev/null
    openssl req -x509 -new -key "$1.key" -sha256 -days 3650 -subj "/CN=ReelKit Test $2" \
        -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
        -out "$1.pem"
}

# make_leaf NAME CA SAN [STARTDATE ENDDATE]
make_leaf() {
    openssl ecparam -name prime256v1 -genkey -noout -out "$1.key" 2>/dev/null
    openssl req -new -key "$1.key" -subj "/CN=$1" -out "$1.csr"
    rm -rf "db-$1"
    mkdir "db-$1"
    : > "db-$1/index.txt"
    cat > "$1.cnf" <<CNF
[ ca ]
default_ca = test_ca
[ test_ca ]
database = db-$1/index.txt
new_certs_dir = db-$1
certificate = $2.pem
private_key = $2.key
serial = db-$1/serial
default_md = sha256
default_days = 825
policy = any_policy
copy_extensions = none
unique_subject = no
x509_extensions = leaf_ext
[ any_policy ]
commonName = supplied
[ leaf_ext ]
basicConstraints = CA:FALSE
keyUsage = critical,digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = $3
CNF
    openssl rand -hex 8 > "db-$1/serial"
    if [ $# -ge 5 ]; then
        dates="-startdate $4 -enddate $5"
    else
        dates=""
    fi
    # shellcheck disable=SC2086
    openssl ca -batch -notext -config "$1.cnf" $dates -in "$1.csr" -out "$1.pem" 2>/dev/null
}

make_ca ca-a "CA A"
make_ca ca-b "CA B"
make_leaf good ca-a "DNS:localhost,IP:127.0.0.1"
make_leaf untrusted ca-b "DNS:localhost,IP:127.0.0.1"
make_leaf wronghost ca-a "DNS:wrong.test"
make_leaf expired ca-a "DNS:localhost,IP:127.0.0.1" 20200101000000Z 20200102000000Z
# Made last: its presence tells that the whole set is there.
openssl ecparam -name prime256v1 -genkey -noout -out selfsigned.key 2>/dev/null
openssl req -x509 -new -key selfsigned.key -sha256 -days 825 -subj "/CN=selfsigned" \
    -addext "basicConstraints=critical,CA:FALSE" -addext "extendedKeyUsage=serverAuth" \
    -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" -out selfsigned.pem

rm -rf db-* ./*.csr ./*.cnf
chmod 600 ./*.key
cd ..
rm -rf "$out"
mv "$work" "$out"
echo "make-test-ca: certificates in $out"
