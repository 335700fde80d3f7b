# Serves a folder with Debian's nginx on 127.0.0.1 for the benchmarks.
# Source it, then: start_nginx FOLDER WORKDIR; it sets NGINX_PORT and
# NGINX_PID; stop it with kill "$NGINX_PID". NGINX_RATE (bytes per
# second and connection, 0 for none) throttles what it sends.
start_nginx() {
  local root=$1 work=$2
  mkdir -p "$work/tmp"
  NGINX_PORT=$(( 20000 + RANDOM % 20000 ))
  cat > "$work/nginx.conf" <<CONF
worker_processes 1;
daemon off;
pid $work/nginx.pid;
error_log $work/error.log;
$( [ "$(id -u)" -eq 0 ] && echo "user root;" )
events { worker_connections 256; }
http {
  access_log off;
  sendfile on;
  client_body_temp_path $work/tmp;
  proxy_temp_path $work/tmp;
  fastcgi_temp_path $work/tmp;
  uwsgi_temp_path $work/tmp;
  scgi_temp_path $work/tmp;
  server {
    listen 127.0.0.1:$NGINX_PORT;
    root $root;
    limit_rate ${NGINX_RATE:-0};
  }
}
CONF
  nginx -c "$work/nginx.conf" -p "$work" &
  NGINX_PID=$!
  for _ in $(seq 100); do
    curl -s -o /dev/null "http://127.0.0.1:$NGINX_PORT/" && return 0
    sleep 0.05
  done
}
