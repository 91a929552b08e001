// The page served on the loopback address, on a free port, by the same server the README gives a
// player (tools/web/serve.py: compressed copies, the page's types): what serving build/web is
// from a phone's point of view, without anything outside this machine.

const path = require('node:path');
const {spawn} = require('node:child_process');

const serveScript = path.join(__dirname, '..', '..', 'tools', 'web', 'serve.py');

// Resolves to {port, close()} once the server listens.
function servePage(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [serveScript, '--quiet', '--port', '0', '--bind', '127.0.0.1', folder],
                         {stdio: ['ignore', 'pipe', 'inherit']});
    let output = '';
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`the page server ended with ${code}: ${output}`)));
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const listening = output.match(/:(\d+)\/\s*$/m);
      if (!listening) return;
      server.removeAllListeners('exit');
      resolve({port: Number(listening[1]), close: () => server.kill()});
    });
  });
}

module.exports = {servePage};
