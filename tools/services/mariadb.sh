#!/usr/bin/env bash
# A private MariaDB server on loopback with its data in a given folder.
#
#   mariadb.sh start DIR     install (first time), start, wait until it answers,
#                            write DIR/env (mode 0600) with the connection settings; a
#                            restart listens on the port of the last start
#                            when that port is still free
#   mariadb.sh stop DIR      stop the server of DIR, if it runs
#   mariadb.sh load DIR NAME FILE...
#                            (re)create database NAME and load the SQL files into it
#
# The server listens on 127.0.0.1 on a free port and on DIR/mysqld.sock. A user
# "vorplando" (password from VORPLANDO_DB_PASSWORD, default "vorplando") may do
# everything, so that tests can make a database of their own.
set -euo pipefail

cmd=${1:?usage: mariadb.sh start|stop|load DIR ...}
dir=$(realpath -m "${2:?usage: mariadb.sh start|stop|load DIR ...}")
sock="$dir/mysqld.sock"
pidfile="$dir/mysqld.pid"
password=${VORPLANDO_DB_PASSWORD:-vorplando}

free_port() {
  /usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

# Whether nobody listens on the port (the server binds with SO_REUSEADDR too,
# so a port that still has closing connections counts as free).
port_free() {
  /usr/bin/python3 -c 'import socket,sys; s=socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1); s.bind(("127.0.0.1",int(sys.argv[1]))); s.close()' "$1" 2>/dev/null
}

client() { mariadb --no-defaults -S "$sock" -uroot "$@"; }

# Alive and not a zombie: the server outlives the shell that started it, and
# not every init reaps such orphans at once.
alive() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "${state#Z}" = "$state" ]
}

running() { [ -f "$pidfile" ] && alive "$(cat "$pidfile")"; }

start() {
  mkdir -p "$dir"
  # DIR/env holds the password: its owner's alone, also one that an older
  # start left readable by others while its server still runs.
  if [ -f "$dir/env" ]; then chmod 600 "$dir/env"; fi
  if running; then
    echo "mariadb.sh: already running in $dir" >&2
    return 0
  fi
  if [ ! -d "$dir/data/mysql" ]; then
    mariadb-install-db --no-defaults --datadir="$dir/data" --user="$(id -un)" \
      --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1
  fi
  local port=""
  if [ -f "$dir/port" ]; then
    port=$(cat "$dir/port")
    port_free "$port" || port=""
  fi
  [ -n "$port" ] || port=$(free_port)
  echo "$port" >"$dir/port"
  # The sql_mode is fixed here and again by every connection of the program.
  # max_allowed_packet bounds what the server takes or gives as one value: a
  # project's grids are one value, 47 MB for a project of 20 tabs of 8,000
  # rows; 256M leaves room for five times that (the server allocates only
  # what a statement needs).
  mariadbd --no-defaults --datadir="$dir/data" --socket="$sock" --pid-file="$pidfile" \
    --bind-address=127.0.0.1 --port="$port" --user="$(id -un)" \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
    --max-allowed-packet=256M --innodb-buffer-pool-size=128M \
    --innodb-flush-log-at-trx-commit=2 --skip-name-resolve \
    --log-error="$dir/error.log" >/dev/null 2>&1 &
  # Up to two minutes: a machine busy with builds starts a server slowly.
  local i
  for i in $(seq 1 1200); do
    if client -e 'select 1' >/dev/null 2>&1; then break; fi
    if ! alive $!; then
      echo "mariadb.sh: the server did not start; see $dir/error.log" >&2
      tail -n 20 "$dir/error.log" >&2 || true
      return 1
    fi
    sleep 0.1
  done
  if ! client -e 'select 1' >/dev/null; then
    echo "mariadb.sh: the server does not answer; see $dir/error.log" >&2
    return 1
  fi
  client <<SQL
CREATE USER IF NOT EXISTS 'vorplando'@'127.0.0.1' IDENTIFIED BY '$password';
CREATE USER IF NOT EXISTS 'vorplando'@'localhost' IDENTIFIED BY '$password';
ALTER USER 'vorplando'@'127.0.0.1' IDENTIFIED BY '$password';
ALTER USER 'vorplando'@'localhost' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO 'vorplando'@'127.0.0.1';
GRANT ALL PRIVILEGES ON *.* TO 'vorplando'@'localhost';
SQL
  rm -f "$dir/env.tmp"
  (
    umask 077
    cat >"$dir/env.tmp" <<ENV
VORPLANDO_DB_HOST=127.0.0.1
VORPLANDO_DB_PORT=$port
VORPLANDO_DB_SOCKET=$sock
VORPLANDO_DB_USER=vorplando
VORPLANDO_DB_PASSWORD=$password
ENV
  )
  mv "$dir/env.tmp" "$dir/env"
}

stop() {
  if running; then
    local pid
    pid=$(cat "$pidfile")
    kill "$pid" 2>/dev/null || true
    local i
    for i in $(seq 1 200); do
      alive "$pid" || break
      sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
  fi
  rm -f "$dir/env"
}

load() {
  local name=${3:?database name}
  shift 3
  client -e "DROP DATABASE IF EXISTS \`$name\`; CREATE DATABASE \`$name\` CHARACTER SET utf8mb4 COLLATE utf8mb4_unicode_ci;"
  local f
  for f in "$@"; do
    client --default-character-set=utf8mb4 "$name" <"$f"
  done
}

case "$cmd" in
  start) start ;;
  stop) stop ;;
  load) load "$@" ;;
  *) echo "usage: mariadb.sh start|stop|load DIR ..." >&2; exit 2 ;;
esac
